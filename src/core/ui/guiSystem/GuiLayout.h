#pragma once
#include <array>
#include <string>
#include <string_view>

#include <pugixml.hpp>

namespace core::assets::fileManager {
class IFileManager;
}

namespace core::ui::guiSystem {

// A GUI layout file read as XML, its faults naming the file.
class GuiLayout {
public:
    // The layout folder of the package ("assets/config/gui/").
    static constexpr std::string_view GUI_PATH = "assets/config/gui/";
    // The layout files the package ships (all listed in the asset list).
    static constexpr std::array<std::string_view, 12> PACKAGE_LAYOUTS = {
        "pause_popup.xml",     "level_completed.xml",       "level_failed.xml", "goal.xml",
        "get_lives_popup.xml", "get_coins_popup.xml",       "explain_gift_icon_popup.xml", "buyCoinsControl.xml",
        "ad_popup.xml",        "ConnectionProposition.xml", "rate_game_popup.xml",         "watch_ad_popup.xml"};

    // Parses the text; false with `error` "<file>: not XML: ..." when it is not XML.
    static bool parse(std::string_view text, std::string_view fileName, pugi::xml_document& document,
                      std::string* error);
    // Reads the file from the file cache (as the preloader left it) and parses it.
    static bool load(const assets::fileManager::IFileManager& files, const std::string& path,
                     pugi::xml_document& document, std::string* error);
};

}  // namespace core::ui::guiSystem
