#pragma once
// Layouts of the package (files in the GUI folder) loaded into a HudRig
// media's file cache, and a GUI builder on that media's context served as its
// IGuiBuilder for as long as this lives.
#include <memory>
#include <string>
#include <vector>

namespace core::ui::guiSystem {
class GuiBuilder;
}
namespace hudview {
class HudMedia;
}

namespace testsupport {

class LayoutBuilder {
public:
    // `layouts`: file names in the GUI folder. Throws when one does not load.
    LayoutBuilder(hudview::HudMedia& media, const std::vector<std::string>& layouts);
    // The registration goes, then the builder.
    ~LayoutBuilder();
    LayoutBuilder(const LayoutBuilder&) = delete;
    LayoutBuilder& operator=(const LayoutBuilder&) = delete;

private:
    hudview::HudMedia& _media;
    std::unique_ptr<core::ui::guiSystem::GuiBuilder> _builder;
};

}  // namespace testsupport
