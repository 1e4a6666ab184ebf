/*
 * Turns touch events into the button's up, over and down looks and into the triggered event.
 * onTouch decides on the next state, setContents records and draws it, and showTexture puts the
 * texture on the background. Background and label sit together in one contents sprite, so pressing
 * scales and moves both while the button's own position stays untouched. The recorded state also
 * decides which touch phases have an effect.
 */
#include "core/ui/guiSystem/button/QovButton.h"

#include <stdexcept>

#include "platform/scene/Cursor.h"
#include "platform/scene/TouchEvent.h"

namespace core::ui::guiSystem::button {

using platform::scene::Rectangle;
using platform::scene::TouchEvent;
using platform::scene::TouchPhase;

namespace {
constexpr float MAX_DRAG_DIST = 50;
}

QovButton::QovButton(std::shared_ptr<platform::texture::Texture> upState, std::string_view text,
                     std::shared_ptr<platform::texture::Texture> overState,
                     std::shared_ptr<platform::texture::Texture> downState)
    : _upState(std::move(upState)), _label(platform::scene::Rectangle{}) {
    // Comes first because the fallbacks and the label size below all use the up texture.
    if (!_upState) throw std::invalid_argument("Texture cannot be null");
    // Read before downState is moved from below, which would leave it null. A down texture of its
    // own shows the press, so the contents then keep full size.
    _scaleWhenDown = downState ? 1.0f : 0.9f;
    _overState = overState ? std::move(overState) : _upState;
    _downState = downState ? std::move(downState) : _upState;
    _label = ButtonLabel({0, 0, _upState->frameWidth(), _upState->frameHeight()});
    _contents = std::make_shared<platform::scene::Sprite>();
    _background = std::make_shared<platform::scene::Image>(_upState);
    _contents->addChild(_background);
    addChild(_contents);
    setUseHandCursor(true);
    addEventListener(TouchEvent::TOUCH, this, &QovButton::onTouch);
    addEventListener(platform::events::Event::REMOVED_FROM_STAGE, this, &QovButton::onRemovedFromStage);
    // Needs _contents, which the label is added to.
    setText(text);
    setContents(UP_STATE);
}

void QovButton::showTexture(const std::shared_ptr<platform::texture::Texture>& texture) {
    // The up texture is never null, so it can stand in for a missing over or down texture.
    _background->setTexture(texture ? texture : _upState);
}

void QovButton::setContents(unsigned state) {
    _state = state;
    switch (state) {
    case DOWN_STATE: {
        showTexture(_downState);
        float s = _scaleWhenDown;
        _contents->setScale(s);
        // Moves the contents by half of the lost size so that they shrink about the centre. At
        // scale 0.9 a 200 by 80 background moves by (10, 4) and covers 180 by 72, its middle still
        // at (100, 40).
        _contents->setPosition((1 - s) / 2 * _background->width(), (1 - s) / 2 * _background->height());
        break;
    }
    case UP_STATE:
        showTexture(_upState);
        _contents->setPosition(0, 0);
        _contents->setScale(1);
        break;
    case OVER_STATE:
        showTexture(_overState);
        _contents->setPosition(0, 0);
        _contents->setScale(1);
        break;
    // Another value is recorded too, but texture and position stay as they were.
    default:
        _contents->setScale(1);
        break;
    }
}

void QovButton::setEnabled(bool enabled) {
    if (enabled == _enabled) return;
    _enabled = enabled;
    _contents->setAlpha(enabled ? 1.0f : _alphaWhenDisabled);
    setUseHandCursor(_handCursor && enabled);
    // The look resets; the recorded state stays.
    showTexture(_upState);
    _contents->setPosition(0, 0);
    _contents->setScale(1);
}

void QovButton::setHandCursor(bool on) {
    // The wish is stored apart from the enabled flag, so that enabling the button again brings the
    // hand cursor back.
    _handCursor = on;
    setUseHandCursor(on && _enabled);
}

void QovButton::setUpState(std::shared_ptr<platform::texture::Texture> texture) {
    if (!texture) throw std::invalid_argument("Texture cannot be null");
    if (texture == _upState) return;
    _upState = std::move(texture);
    if (_state == UP_STATE) showTexture(_upState);
}

void QovButton::setDownState(std::shared_ptr<platform::texture::Texture> texture) {
    if (texture == _downState) return;
    _downState = std::move(texture);
    if (_state == DOWN_STATE) showTexture(_downState);
}

void QovButton::setOverState(std::shared_ptr<platform::texture::Texture> texture) {
    if (texture == _overState) return;
    _overState = std::move(texture);
    if (_state == OVER_STATE) showTexture(_overState);
}

// Measures the contents in their own coordinates, which leaves out the pressed scale and offset.
// The drag limit in onTouch therefore does not shrink with the button.
Rectangle QovButton::unpressedBounds() const {
    // Unpressed, the contents lie unscaled at the button's origin.
    return boundsOfLocalRect(_contents->getBounds(_contents.get()), nullptr);
}

void QovButton::onTouch(platform::events::Event& e) {
    auto& event = static_cast<TouchEvent&>(e);
    bool involved = event.interactsWith(this);
    // Set ahead of the enabled check below, so a disabled button gets the plain cursor.
    platform::scene::Cursor::set(_handCursor && _enabled && involved ? platform::scene::CursorKind::Hand
                                                                      : platform::scene::CursorKind::Auto);
    const platform::scene::Touch* touch = event.getTouch(this);
    auto* target = dynamic_cast<platform::scene::DisplayObject*>(event.target());
    const platform::scene::Touch* hover = target ? event.getTouch(target, TouchPhase::Hover) : nullptr;
    // No touch on the button and no hover on the event's target means the pointer has gone, so a
    // hover or pressed look ends here.
    if (_enabled && !touch && !hover && _state != UP_STATE) {
        setContents(UP_STATE);
        return;
    }
    if (!_enabled || !touch) return;
    switch (touch->phase) {
    case TouchPhase::Hover:
        if (_state != OVER_STATE) setContents(OVER_STATE);
        break;
    case TouchPhase::Began:
        if (_state == UP_STATE || _state == OVER_STATE) setContents(DOWN_STATE);
        break;
    case TouchPhase::Moved:
        // For bounds from 0 to 100 across, x = 140 keeps the press and x = 160 gives it up.
        // Sliding back does not press again, because this case acts on the down state alone, and
        // the release then triggers nothing.
        if (_state == DOWN_STATE &&
            !unpressedBounds().inflated(MAX_DRAG_DIST).contains(touch->globalX, touch->globalY))
            setContents(UP_STATE);
        break;
    case TouchPhase::Ended:
        if (_state == DOWN_STATE || _state == OVER_STATE) {
            // The state is reset before the event goes out, so listeners find the button already
            // up.
            setContents(UP_STATE);
            dispatchEventWith(platform::events::Event::TRIGGERED, true);
        }
        break;
    default:
        break;
    }
}

void QovButton::onRemovedFromStage(platform::events::Event& event) {
    (void)event;
    // The stage no longer sends the end of a press to an object that left it.
    if (_state == DOWN_STATE) setContents(UP_STATE);
}

void QovButton::dispose() {
    if (isDisposed()) return;
    removeEventListener(TouchEvent::TOUCH, this, &QovButton::onTouch);
    removeEventListener(platform::events::Event::REMOVED_FROM_STAGE, this, &QovButton::onRemovedFromStage);
    // The label is disposed on its own because a field with an empty text is not a child of the
    // contents.
    _label.dispose();
    Sprite::dispose();
}

}  // namespace core::ui::guiSystem::button
