/*
 * Keeps one optional picture as a child of the control and swaps, shows, hides or copies it. The
 * pointer stays held while the picture is out of the display tree, so setEnabled(true) can put the
 * same one back. A null image is accepted throughout.
 */
#include "core/ui/guiSystem/UIImage.h"

namespace core::ui::guiSystem {

UIImage::UIImage(std::string_view name, app::IApplicationContext& context,
                 std::shared_ptr<platform::scene::Image> image, std::shared_ptr<platform::scene::Image> focusImage)
    : Control(name, context, std::move(focusImage)), _imageSprite(std::move(image)) {
    if (_imageSprite) addChild(_imageSprite);
}

void UIImage::setEnabled(bool enabled) {
    _enabled = enabled;
    if (!_imageSprite) return;
    if (enabled) addChild(_imageSprite);
    else _imageSprite->removeFromParent();
}

void UIImage::setImage(std::shared_ptr<platform::scene::Image> image) {
    if (_imageSprite) _imageSprite->removeFromParent();
    _imageSprite = std::move(image);
    if (_imageSprite) addChild(_imageSprite);
}

std::shared_ptr<Control> UIImage::clone(app::IApplicationContext& context, bool deep) {
    // The copy gets its own image over the same texture, since a display object has one parent at
    // a time.
    auto image = _imageSprite ? std::make_shared<platform::scene::Image>(_imageSprite->texture()) : nullptr;
    auto copy = std::make_shared<UIImage>(name(), context, image);
    shallowCopy(*this, *copy);
    if (deep) deepCopy(*this, *copy, context);
    return copy;
}

}  // namespace core::ui::guiSystem
