#pragma once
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

    // Parses the text; false with `error` "<file>: not XML: ..." when it is not XML.
    static bool parse(std::string_view text, std::string_view fileName, pugi::xml_document& document,
                      std::string* error);
    // Reads the file from the file cache (as the preloader left it) and parses it.
    static bool load(const assets::fileManager::IFileManager& files, const std::string& path,
                     pugi::xml_document& document, std::string* error);
};

}  // namespace core::ui::guiSystem
