/*
 * Wraps a textured button in a control and adds an optional hit shape. Without a shape the touch
 * handler returns at once and the inner button works alone. With one, the first touch of an event
 * is tested against the shape and moves the control between up, hover and down modes, which set
 * the inner button's enabled flag, cursor and texture together.
 */
#include "core/ui/guiSystem/UIButton.h"

#include "core/ui/guiSystem/buttonColliders/CircleCollider.h"
#include "platform/scene/TouchEvent.h"

namespace core::ui::guiSystem {

using button::QovButton;
using platform::scene::TouchEvent;
using platform::scene::TouchPhase;

UIButton::UIButton(std::string_view name, app::IApplicationContext& context,
                   std::shared_ptr<platform::texture::Texture> upTexture,
                   std::shared_ptr<platform::texture::Texture> pressedTexture,
                   const std::optional<UITextFormat>& format, std::shared_ptr<platform::scene::Image> focusImage,
                   std::shared_ptr<platform::texture::Texture> hoverTexture)
    : Control(name, context, std::move(focusImage)) {
    // The default must be taken before the next line moves pressedTexture away.
    if (!hoverTexture) hoverTexture = pressedTexture;
    _button = std::make_shared<QovButton>(std::move(upTexture), "", std::move(hoverTexture), std::move(pressedTexture));
    if (format) {
        _button->setText(format->text);
        _button->setFontName(format->fontName);
        _button->setFontSize(format->fontSize);
        _button->setFontColor(format->color);
        _button->setFontBold(format->bold);
    }
    addChild(_button);
    _button->addEventListener(platform::events::Event::TRIGGERED, this, &UIButton::onButtonClicked);
    _button->addEventListener(TouchEvent::TOUCH, this, &UIButton::onTouch);
}

void UIButton::addCircleCollider(float radius) {
    auto circle = std::make_shared<buttonColliders::CircleCollider>(radius);
    addCustomCollider(circle);
}

// Null removes the shape. Otherwise the shape is centred once, from the size at this call: a 120
// by 80 control gets its centre at (60, 40), and a later resize does not move it.
void UIButton::addCustomCollider(std::shared_ptr<buttonColliders::BaseCollider> collider) {
    _customCollider = std::move(collider);
    if (_customCollider) {
        _customCollider->x = width() / 2;
        _customCollider->y = height() / 2;
    }
    // Up mode disables the inner button, so the disabled look must stay fully opaque.
    _button->setAlphaWhenDisabled(1);
    _button->setHandCursor(false);
}

void UIButton::hoverMode() {
    _button->setEnabled(true);
    _button->setHandCursor(true);
    _isDown = false;
    _isHovered = true;
    _button->setContents(QovButton::OVER_STATE);
}

void UIButton::downMode() {
    _button->setEnabled(true);
    _button->setHandCursor(true);
    _isDown = true;
    _isHovered = false;
    _button->setContents(QovButton::DOWN_STATE);
}

void UIButton::upMode() {
    _button->setEnabled(false);
    _button->setHandCursor(false);
    _isDown = false;
    _isHovered = false;
    _button->setContents(QovButton::UP_STATE);
}

void UIButton::onTouch(platform::events::Event& e) {
    if (!_customCollider) return;
    auto& event = static_cast<TouchEvent&>(e);
    const platform::scene::Touch* touch = event.touches().empty() ? nullptr : &event.touches().front();
    if (!touch) return;
    bool involved = event.interactsWith(this);
    if (_button->enabled() && _isHovered && !involved) upMode();
    // hitTestPoint takes an offset from the shape's centre: with the centre at (300, 200)
    // globally, a touch at (310, 190) is tested as (10, -10).
    platform::scene::Point centre = localToGlobal({_customCollider->x, _customCollider->y});
    bool hit = _customCollider->hitTestPoint({touch->globalX - centre.x, touch->globalY - centre.y});
    switch (touch->phase) {
    case TouchPhase::Hover:
        if (!_isHovered) hoverMode();
        break;
    case TouchPhase::Began:
        if (!_isDown) downMode();
        break;
    case TouchPhase::Moved:
        // Sliding out of the shape gives up the press, and a later release then finds _isDown
        // false and does nothing.
        if (_isDown && !hit) upMode();
        break;
    case TouchPhase::Ended:
        if (_isDown) {
            if (!hit) {
                upMode();
            } else {
                hoverMode();
                // After a release inside, the hover mode stays only if the event still interacts
                // with the control.
                if (!event.interactsWith(this)) upMode();
            }
        }
        break;
    default:
        break;
    }
}

// _button keeps the inner button alive after removeChildren, so its listeners can still come off
// before it is disposed.
void UIButton::destroy() {
    removeChildren();
    _button->removeEventListener(platform::events::Event::TRIGGERED, this, &UIButton::onButtonClicked);
    _button->removeEventListener(TouchEvent::TOUCH, this, &UIButton::onTouch);
    _button->dispose();
    Control::destroy();
}

std::shared_ptr<Control> UIButton::clone(app::IApplicationContext& context, bool deep) {
    // The copy shares the up texture and starts with the current label text and font settings.
    UITextFormat format(0, 0, _button->text(), _button->fontName(), _button->fontSize(), _button->fontColor(),
                        _button->textHAlign(), _button->fontBold());
    auto copy = std::make_shared<UIButton>(name(), context, _button->upState(), nullptr, format);
    shallowCopy(*this, *copy);
    if (deep) deepCopy(*this, *copy, context);
    return copy;
}

}  // namespace core::ui::guiSystem
