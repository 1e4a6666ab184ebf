/*
 * Runs a button as a small state machine over one contents sprite that holds the current look and
 * the label. Touch events pick the hover, pressed or up look; each of these swaps the child, sets
 * the sprite's scale and offset, and updates the flags that the next touch event reads. Disabling
 * puts the up look back, and from then on a touch only sets the cursor.
 */
#include "core/ui/guiSystem/UICustomButton.h"

#include <stdexcept>

#include "platform/scene/Cursor.h"
#include "platform/scene/TouchEvent.h"

namespace core::ui::guiSystem {

using platform::scene::Rectangle;
using platform::scene::TouchEvent;
using platform::scene::TouchPhase;

UICustomButton::UICustomButton(std::string_view name, app::IApplicationContext& context,
                               std::shared_ptr<platform::scene::DisplayObject> upState, std::string_view text,
                               std::shared_ptr<platform::scene::DisplayObject> downState,
                               std::shared_ptr<platform::scene::DisplayObject> hoverState,
                               std::shared_ptr<platform::scene::Image> focusImage)
    : Control(name, context, std::move(focusImage)) {
    if (!upState) throw std::invalid_argument("Texture cannot be null");
    // downState must be tested here, before the next lines move it away. With no pressed look, the
    // up look serves for pressed, and for hover too unless one was given, and both are drawn at
    // 0.9.
    _scaleWhenDown = downState ? 1.0f : 0.9f;
    _upState = std::move(upState);
    _downState = downState ? std::move(downState) : _upState;
    _hoverState = hoverState ? std::move(hoverState) : _downState;
    // The label area is the up look's size, such as (0, 0, 200, 100) for a 200 by 100 look.
    _label = button::ButtonLabel({0, 0, _upState->width(), _upState->height()});
    _contents = std::make_shared<platform::scene::Sprite>();
    addChild(_contents);
    showLook(_upState);
    addEventListener(TouchEvent::TOUCH, this, &UICustomButton::onTouch);
    addEventListener(platform::events::Event::REMOVED_FROM_STAGE, this, &UICustomButton::onRemovedFromStage);
    if (!text.empty()) setText(text);
}

void UICustomButton::showLook(const std::shared_ptr<platform::scene::DisplayObject>& look) {
    if (look == _current) return;
    if (_current && _current->parent() == _contents.get()) _current->removeFromParent();
    _current = look;
    // Index 0 keeps the look beneath the label.
    if (_current) _contents->addChildAt(_current, 0);
}

void UICustomButton::hoverLook() {
    showLook(_hoverState);
    float s = _scaleWhenDown;
    _contents->setScale(s);
    // The offset keeps the shrunken look centred: at 0.9 a 200 by 100 look moves by (10, 5), half
    // of the 20 by 10 it lost.
    _contents->setPosition((1 - s) / 2 * _current->width(), (1 - s) / 2 * _current->height());
    _isDown = false;
    _isHovered = true;
}

void UICustomButton::pressedLook() {
    showLook(_downState);
    float s = _scaleWhenDown;
    _contents->setScale(s);
    _contents->setPosition((1 - s) / 2 * _current->width(), (1 - s) / 2 * _current->height());
    _isDown = true;
    _isHovered = false;
}

void UICustomButton::upLook() {
    _isDown = false;
    _isHovered = false;
    showLook(_upState);
    _contents->setPosition(0, 0);
    _contents->setScale(1);
}

void UICustomButton::resetLook() {
    showLook(_upState);
    _isDown = false;
    _contents->setPosition(0, 0);
    _contents->setScale(1);
}

void UICustomButton::setEnabled(bool enabled) {
    // An unchanged value leaves the look and any running press alone.
    if (enabled == _enabled) return;
    _enabled = enabled;
    _contents->setAlpha(enabled ? 1.0f : _alphaWhenDisabled);
    resetLook();
}

void UICustomButton::setUpState(std::shared_ptr<platform::scene::DisplayObject> look) {
    if (!look || look == _upState) return;
    _upState = std::move(look);
    if (!_isDown) showLook(_upState);
}

void UICustomButton::setDownState(std::shared_ptr<platform::scene::DisplayObject> look) {
    _downState = std::move(look);
    if (_isDown && _downState) showLook(_downState);
}

void UICustomButton::setHoverState(std::shared_ptr<platform::scene::DisplayObject> look) {
    _hoverState = std::move(look);
    if (_isHovered && _hoverState) showLook(_hoverState);
}

Rectangle UICustomButton::unpressedBounds() const {
    // Measured in the contents' own space, which leaves out the press scale, so the drag area does
    // not shrink with the look.
    return boundsOfLocalRect(_contents->getBounds(_contents.get()), nullptr);
}

void UICustomButton::onTouch(platform::events::Event& e) {
    auto& event = static_cast<TouchEvent&>(e);
    bool involved = event.interactsWith(this);
    platform::scene::Cursor::set(_useHandCursor && _enabled && involved ? platform::scene::CursorKind::Hand
                                                                         : platform::scene::CursorKind::Arrow);
    // This comes before the return below, since a pointer that has left may bring no touch on this
    // control.
    if (_enabled && _isHovered && !involved) upLook();
    const platform::scene::Touch* touch = event.getTouch(this);
    if (!_enabled || !touch) return;
    switch (touch->phase) {
    case TouchPhase::Hover:
        if (!_isHovered) hoverLook();
        break;
    case TouchPhase::Began:
        if (!_isDown) pressedLook();
        break;
    case TouchPhase::Moved:
        if (_isDown && !unpressedBounds().inflated(MAX_DRAG_DIST).contains(touch->globalX, touch->globalY)) upLook();
        break;
    case TouchPhase::Ended:
        // A press already given up, by dragging out or by disabling, must not trigger.
        if (!_isDown) break;
        if (!unpressedBounds().inflated(MAX_DRAG_DIST).contains(touch->globalX, touch->globalY)) {
            upLook();
            break;
        }
        hoverLook();
        if (!event.interactsWith(this)) upLook();
        // Sent last, so a listener that disables the button is not overruled by a look change
        // here.
        dispatchEventWith(platform::events::Event::TRIGGERED, true);
        break;
    default:
        break;
    }
}

void UICustomButton::onRemovedFromStage(platform::events::Event& event) {
    (void)event;
    // Without this, a button taken off the stage during a press would come back looking pressed.
    if (_isDown) upLook();
}

void UICustomButton::destroy() {
    Control::destroy();
    dispose();
}

void UICustomButton::dispose() {
    // destroy calls this after Control::destroy, and a repeated call must not dispose the label
    // twice.
    if (isDisposed()) return;
    removeEventListener(TouchEvent::TOUCH, this, &UICustomButton::onTouch);
    removeEventListener(platform::events::Event::REMOVED_FROM_STAGE, this, &UICustomButton::onRemovedFromStage);
    _label.dispose();
    Control::dispose();
}

}  // namespace core::ui::guiSystem
