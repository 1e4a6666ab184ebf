#pragma once
#include <array>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "core/ui/guiSystem/IGuiBuilder.h"

namespace core::app {
class IApplicationContext;
}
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
    // Builds a file of the layout folder ("level_failed.xml") from the file
    // cache into the container with the context's GUI builder, at the scale
    // (the texture-set index), its named controls into `controls`. False, with
    // `error` naming the file and the fault, when the file is missing or not
    // XML or the context has no file manager or builder; nothing is built then.
    static bool build(app::IApplicationContext& context, std::string_view file, platform::scene::DisplayObjectContainer& into,
                      ControlDictionary& controls, float scale, std::string* error);
};

}  // namespace core::ui::guiSystem
