/*
 * Keeps a button's picture in step with the touches on it and reports a completed press.
 * Background and label sit in an inner sprite, and shrinking and fading act on that sprite, so the
 * button's own position, scale and alpha stay free for its owner. Touch events drive the pressed
 * flag through showDown and showUp, and "triggered" is sent only when a touch ends while the flag
 * is still set.
 */
#include "platform/scene/Button.h"

#include <stdexcept>

#include "platform/scene/Cursor.h"
#include "platform/scene/TouchEvent.h"

namespace platform::scene {

Button::Button(std::shared_ptr<texture::Texture> upState, std::string_view text,
               std::shared_ptr<texture::Texture> downState)
    : _up(std::move(upState)), _downTex(std::move(downState)) {
    if (!_up) throw std::invalid_argument("Texture cannot be null");
    // setDownState leaves this factor alone: a button built without a down texture keeps 0.9 even
    // when it gets one later, unless setScaleWhenDown changes it.
    _scaleWhenDown = _downTex ? 1.0f : 0.9f;
    _contents = std::make_shared<Sprite>();
    _background = std::make_shared<Image>(_up);
    _contents->addChild(_background);
    addChild(_contents);
    setUseHandCursor(true);
    addEventListener(TouchEvent::TOUCH, this, &Button::onTouch);
    addEventListener(events::Event::REMOVED_FROM_STAGE, this, &Button::onRemovedFromStage);
    if (!text.empty()) setText(text);
}

void Button::setEnabled(bool enabled) {
    if (enabled == _enabled) return;
    _enabled = enabled;
    _contents->setAlpha(enabled ? 1.0f : _alphaWhenDisabled);
    setUseHandCursor(enabled);
    // Ends a press that is under way, without "triggered"; onTouch ignores the rest of that touch
    // while the button is disabled.
    showUp();
}

void Button::setAlphaWhenDisabled(float a) {
    _alphaWhenDisabled = a;
    if (!_enabled) _contents->setAlpha(a);
}

void Button::setUpState(std::shared_ptr<texture::Texture> t) {
    if (!t) throw std::invalid_argument("Texture cannot be null");
    _up = std::move(t);
    if (!_down) _background->setTexture(_up);
}

void Button::setDownState(std::shared_ptr<texture::Texture> t) {
    _downTex = std::move(t);
    if (_down) showDown();
}

void Button::showUp() {
    _down = false;
    _background->setTexture(_up);
    _contents->setScale(1);
    _contents->setPosition(0, 0);
}

void Button::showDown() {
    _down = true;
    _background->setTexture(_downTex ? _downTex : _up);
    float s = _scaleWhenDown;
    _contents->setScale(s);
    // Moves the contents by half of what the scale took away, so the centre stays put: at 0.9 a
    // background 200 wide shifts by 0.05 * 200 = 10.
    _contents->setPosition((1 - s) / 2 * _background->width(), (1 - s) / 2 * _background->height());
}

TextField& Button::ensureLabel() {
    if (!_label) {
        _label = std::make_shared<TextField>(_up->frameWidth(), _up->frameHeight(), "", "Verdana", 12, 0x000000);
        _label->setTouchable(false);
        _label->setAutoScale(true);
    }
    return *_label;
}

std::string Button::text() const { return _label ? _label->text() : std::string(); }

void Button::setText(std::string_view text) {
    if (text.empty()) {
        // The label is detached but kept, so label() still returns it and a later text reuses it
        // with its settings.
        if (_label) {
            _label->setText("");
            _label->removeFromParent();
        }
        return;
    }
    ensureLabel().setText(text);
    if (!_label->parent()) _contents->addChild(_label);
}

void Button::onTouch(events::Event& e) {
    auto& event = static_cast<TouchEvent&>(e);
    if (!_enabled) return;
    Cursor::set(event.interactsWith(this) ? CursorKind::Hand : CursorKind::Auto);
    const Touch* touch = event.getTouch(this);
    if (!touch) {
        if (_down) showUp();
        return;
    }
    switch (touch->phase) {
    case TouchPhase::Began:
        if (!_down) showDown();
        break;
    case TouchPhase::Moved:
        if (_down) {
            // Measured from the unpressed bounds, so the shrunken picture does not narrow the
            // limit: a button from 0 to 100 holds its press up to about 150. Once given up, the
            // press does not come back when the touch returns, as only Began calls showDown.
            Rectangle grown = unpressedBounds().inflated(MAX_DRAG_DIST);
            if (!grown.contains(touch->globalX, touch->globalY)) showUp();
        }
        break;
    case TouchPhase::Ended:
        if (_down) {
            // The button is put up before the dispatch, so a listener finds isDown() false, and no
            // member is used after it, whatever the listener does to the button.
            showUp();
            dispatchEventWith(events::Event::TRIGGERED, true);
        }
        break;
    default:
        break;
    }
}

void Button::onRemovedFromStage(events::Event&) {
    if (_down) showUp();
}

Rectangle Button::unpressedBounds() const {
    // Unpressed, the contents lie unscaled at the button's origin.
    Rectangle r = boundsOfLocalRect(_contents->getBounds(_contents.get()), nullptr);
    for (const auto& child : children())
        if (child != _contents) r = r.unite(child->getBounds(nullptr));
    return r;
}

void Button::dispose() {
    if (isDisposed()) return;
    removeEventListener(TouchEvent::TOUCH, this, &Button::onTouch);
    removeEventListener(events::Event::REMOVED_FROM_STAGE, this, &Button::onRemovedFromStage);
    // After setText("") the label has no parent, so disposing the children would not reach it.
    if (_label) _label->dispose();
    DisplayObjectContainer::dispose();
}

}  // namespace platform::scene
