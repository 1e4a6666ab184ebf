/*
 * Looks up atlas regions, makes buttons from them and lays out shadowed texts, holding no state of
 * its own. The buttons get their pictures through region(), so a missing one is logged there and
 * callers only have to handle null. Texts go straight into the container passed in, and the
 * returned pair is for callers that want to adjust them later.
 */
#include "zintaro/ui/shop/ShopArt.h"

#include "core/app/IApplicationContext.h"
#include "core/assets/textureManager/ITextureManager.h"
#include "core/ui/components/textfield/QovTextField.h"
#include "platform/log/Log.h"
#include "platform/scene/Button.h"
#include "zintaro/game/settings/AssetsList.h"

namespace zintaro::ui::shop {

using core::ui::components::textfield::QovTextField;

std::shared_ptr<platform::texture::Texture> ShopArt::region(core::app::IApplicationContext& context,
                                                           const std::string& name, std::string_view who) {
    auto* textures = context.getRealization<core::assets::textureManager::ITextureManager>();
    // Without a texture manager the result is null too, and the same error line is logged.
    auto texture = textures ? textures->getTextureInAtlas(name) : nullptr;
    if (!texture)
        platform::log::error("shop", std::string(who) + ": the region \"" + name + "\" is in no loaded atlas; it is left out");
    return texture;
}

std::shared_ptr<platform::scene::Button> ShopArt::centredButton(core::app::IApplicationContext& context,
                                                                const std::string& up, const std::string& down,
                                                                std::string_view who) {
    auto upState = region(context, up, who);
    if (!upState) return nullptr;
    // Only the up state is required: a missing down region is logged and handed to the button as
    // null.
    auto button = std::make_shared<platform::scene::Button>(upState, "", region(context, down, who));
    button->setPivotX(upState->frameWidth() / 2);
    button->setPivotY(upState->frameHeight() / 2);
    return button;
}

ShadowedText ShopArt::shadowedText(platform::scene::DisplayObjectContainer& into, double x, double y, double width,
                                   double height, const std::string& text, std::string_view font, double size,
                                   std::string_view align) {
    // Only the drop is scaled here; x, y, width and height are used as given, so callers pass them
    // already scaled. At a resolutionIndex of 0.5 the drop is 1.5.
    const double drop = SHADOW_DROP * game::settings::AssetsList::resolutionIndex;
    ShadowedText made;
    made.shadow = std::make_shared<QovTextField>(width, height, text, font, size, SHADOW_COLOR);
    made.shadow->setHAlign(align);
    made.shadow->setAlpha(float(SHADOW_ALPHA));
    made.shadow->setPosition(float(x), float(y + drop));
    made.shadow->setTouchable(false);
    // The shadow goes in before the text, so the text is drawn over it.
    into.addChild(made.shadow);
    made.text = std::make_shared<QovTextField>(width, height, text, font, size);
    made.text->setHAlign(align);
    made.text->setPosition(float(x), float(y));
    made.text->setTouchable(false);
    into.addChild(made.text);
    return made;
}

}  // namespace zintaro::ui::shop
