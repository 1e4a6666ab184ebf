/*
 * Loads the named layouts into the media's file cache, then creates a GUI builder on its context
 * and registers it there.
 */
#include "support/LayoutBuilder.h"

#include <stdexcept>

#include "core/ui/guiSystem/GuiBuilder.h"
#include "core/ui/guiSystem/GuiLayout.h"
#include "zintaro-hudview/HudViewer.h"

namespace testsupport {

LayoutBuilder::LayoutBuilder(hudview::HudMedia& media, const std::vector<std::string>& layouts) : _media(media) {
    std::vector<std::string> paths;
    std::string names;
    for (const auto& file : layouts) {
        paths.push_back(std::string(core::ui::guiSystem::GuiLayout::GUI_PATH) + file);
        // The joined paths serve only the exception text.
        names += (names.empty() ? "" : ", ") + paths.back();
    }
    std::string error;
    if (!_media.loadFiles(paths, error)) throw std::runtime_error(names + ": " + error);
    _builder = std::make_unique<core::ui::guiSystem::GuiBuilder>(_media.context());
    _media.media().realizations().addRealization<core::ui::guiSystem::IGuiBuilder>(_builder.get());
}

LayoutBuilder::~LayoutBuilder() {
    // The registry was given a plain pointer, so the entry is removed while the builder is still
    // alive.
    _media.media().realizations().remove(core::ui::guiSystem::IGuiBuilder::QUALIFIED_NAME);
    _builder.reset();
}

}  // namespace testsupport
