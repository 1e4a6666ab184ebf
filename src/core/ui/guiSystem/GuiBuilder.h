#pragma once
#include "core/ui/guiSystem/IGuiBuilder.h"

namespace core::assets::textureManager {
class ITextureManager;
}

namespace core::ui::guiSystem {

// The GUI builder (see IGuiBuilder). Layout format: a root `ui` holding
// `menu` / `menudata` elements whose children are built; `uiElement` (an
// image of region `texture`, or a plain control), `textField` (a system-font
// text) and `uiButton` (textured: `upSprite`, `downSprite`, `hoverSprite`;
// custom when `upSprite` is present and empty: looks from `upState`,
// `downState`, `hoverState`), each with `name`, `x`, `y`, `scaleX`, `scaleY`
// and `rotation` (degrees). Numbers are decimal or "0x" hex; a missing one
// reads 0. Regions come from the texture manager's atlases.
class GuiBuilder : public IGuiBuilder {
public:
    // Positions and scales beyond this are out of range.
    static constexpr double MAX_COORDINATE = 1e6;
    // Text boxes beyond this side are out of range.
    static constexpr double MAX_TEXT_BOX = 16384;
    static constexpr double MAX_FONT_SIZE = 1000;

    explicit GuiBuilder(app::IApplicationContext& context);

    using IGuiBuilder::buildUI;
    ControlDictionary& buildUI(const pugi::xml_node& layout, platform::scene::DisplayObjectContainer& parent,
                               ControlDictionary& dictionary, float scale = 1, std::string_view source = {},
                               std::vector<std::string>* problems = nullptr) override;

private:
    struct Build;
    void build(const pugi::xml_node& element, platform::scene::DisplayObjectContainer& parent, Build& b);
    void buildChildren(const pugi::xml_node& element, platform::scene::DisplayObjectContainer& parent, Build& b);
    void buildImage(const pugi::xml_node& element, platform::scene::DisplayObjectContainer& parent, Build& b);
    void buildText(const pugi::xml_node& element, platform::scene::DisplayObjectContainer& parent, Build& b);
    void buildButton(const pugi::xml_node& element, platform::scene::DisplayObjectContainer& parent, Build& b);
    void buildCustomButton(const pugi::xml_node& element, platform::scene::DisplayObjectContainer& parent, Build& b);
    std::shared_ptr<platform::texture::Texture> region(const std::string& name);

    app::IApplicationContext& _context;
    assets::textureManager::ITextureManager* _textures;
};

}  // namespace core::ui::guiSystem
