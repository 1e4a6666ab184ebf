/*
 * Turns a layout file into controls in stages: build looks up the services, load takes the file
 * from the cache, and parse makes XML of it for the GUI builder. A failing stage returns false
 * before the builder runs, so the container and the dictionary are left alone.
 */
#include "core/ui/guiSystem/GuiLayout.h"

#include "core/app/IApplicationContext.h"
#include "core/assets/fileManager/IFileManager.h"

namespace core::ui::guiSystem {

bool GuiLayout::parse(std::string_view text, std::string_view fileName, pugi::xml_document& document,
                      std::string* error) {
    // load_buffer copies the text, so the document stays valid after the file is released.
    pugi::xml_parse_result result = document.load_buffer(text.data(), text.size());
    if (result && document.document_element()) return true;
    if (error) {
        *error = std::string(fileName) + ": not XML: " +
                 (result ? std::string("no root element") : std::string(result.description())) + " at offset " +
                 std::to_string(result.offset);
    }
    // A failed parse can leave a partial tree behind; the reset hands the caller an empty
    // document.
    document.reset();
    return false;
}

bool GuiLayout::load(const assets::fileManager::IFileManager& files, const std::string& path,
                     pugi::xml_document& document, std::string* error) {
    auto file = files.getFile(path);
    if (!file) {
        if (error) *error = path + ": the layout file is not loaded";
        return false;
    }
    return parse(file->content(), path, document, error);
}

bool GuiLayout::build(app::IApplicationContext& context, std::string_view file,
                      platform::scene::DisplayObjectContainer& into, ControlDictionary& controls, float scale,
                      std::string* error) {
    const std::string path = std::string(GUI_PATH) + std::string(file);
    auto* files = context.getRealization<assets::fileManager::IFileManager>();
    auto* builder = context.getRealization<IGuiBuilder>();
    if (!files || !builder) {
        if (error) *error = path + ": no file manager or GUI builder to build it with";
        return false;
    }
    pugi::xml_document document;
    if (!load(*files, path, document, error)) return false;
    // The path goes along as the source named in the builder's log. The result is true even if
    // single elements were skipped.
    builder->buildUI(document, into, controls, scale, path);
    return true;
}

}  // namespace core::ui::guiSystem
