/*
 * Turns pointer, key, clock and size input into events on the display tree. Each pointer report is
 * hit-tested or matched to the touch already held, then handed to dispatchTouch, which delivers it
 * only to objects still on this stage. The pointer is either hovering or pressed, so listeners do
 * not meet a state where both _hover and _touch are set. Touch timestamps and tap counting read
 * the clock that advanceTime moves, so they are only as fine as the frames.
 */
#include "platform/scene/Stage.h"

#include <cmath>

#include "platform/scene/Cursor.h"
#include "platform/scene/KeyboardEvent.h"
#include "platform/scene/TouchEvent.h"

namespace platform::scene {
namespace {
constexpr double MULTI_TAP_TIME = 0.3;
constexpr float MULTI_TAP_DISTANCE = 25;
}  // namespace

Stage::Stage(float width, float height, uint32_t color)
    : _width(width), _height(height), _color(color), _viewWidth(int(width)), _viewHeight(int(height)) {
    setIsStage();
}

// Sends the event even for an unchanged size, and leaves the view port alone, so the content scale
// shifts with the new width.
void Stage::setSize(float width, float height) {
    _width = width;
    _height = height;
    changed();
    data::Dict d;
    d.set("width", double(width));
    d.set("height", double(height));
    dispatchEventWith(events::Event::RESIZE, false, data::Value(std::move(d)));
}

void Stage::setViewPort(int pixelWidth, int pixelHeight) {
    if (pixelWidth == _viewWidth && pixelHeight == _viewHeight) return;
    _viewWidth = pixelWidth;
    _viewHeight = pixelHeight;
    changed();
}

void Stage::setColor(uint32_t rgb) {
    if (rgb != _color) _color = rgb, changed();
}

float Stage::contentScaleFactor() const { return _width > 0 ? float(_viewWidth) / _width : 1.0f; }

Point Stage::pixelsToStage(float px, float py) const {
    // With a 1600 pixel view port over an 800 point stage, sx is 0.5 and pixel 100 becomes point
    // 50.
    float sx = _viewWidth > 0 ? _width / float(_viewWidth) : 1, sy = _viewHeight > 0 ? _height / float(_viewHeight) : 1;
    return {px * sx, py * sy};
}

void Stage::advanceTime(double seconds) {
    _time += seconds;
    broadcastEventWith(events::Event::ENTER_FRAME, seconds);
}

DisplayObject* Stage::hitTest(Point local, bool forTouch) {
    if (forTouch && (!visible() || !touchable())) return nullptr;
    if (local.x < 0 || local.y < 0 || local.x > _width || local.y > _height) return nullptr;
    DisplayObject* hit = DisplayObjectContainer::hitTest(local, forTouch);
    return hit ? hit : this;
}

Rectangle Stage::getBounds(const DisplayObject* targetSpace) const {
    return boundsOfLocalRect({0, 0, _width, _height}, targetSpace);
}

void Stage::dispatchTouch(DisplayObject* target, const Touch& touch) {
    // An object that has left this stage hears no more of the touch: a release
    // there presses nothing.
    if (!target || target->isDisposed() || target->stage() != this) return;
    // Keeps the target alive while its listeners run, since one of them may drop its last other
    // owner.
    auto keep = target->shared();
    TouchEvent event({touch}, _time);
    target->dispatchEvent(event);
}

void Stage::updateCursor(DisplayObject* target) {
    bool hand = false;
    // One ancestor asking for the hand is enough, so the children of such an object show it too.
    for (DisplayObject* o = target; o; o = o->parent())
        if (o->useHandCursor()) {
            hand = true;
            break;
        }
    Cursor::set(hand ? CursorKind::Hand : CursorKind::Auto);
}

void Stage::handleTouch(TouchPhase phase, float x, float y) {
    // A move with no touch down is plain motion and is handled as hover.
    if (phase == TouchPhase::Hover || ((phase == TouchPhase::Moved || phase == TouchPhase::Stationary) && !_touch)) {
        if (_touch) return;  // the button is held: motion arrives as moves
        DisplayObject* target = hitTest({x, y}, true);
        Touch t;
        // One id lasts for the whole hover; a press ends it and takes a new one.
        t.id = _hover ? _hover->id : _nextTouchId++;
        t.phase = TouchPhase::Hover;
        t.previousGlobalX = _hover ? _hover->globalX : x;
        t.previousGlobalY = _hover ? _hover->globalY : y;
        t.globalX = x;
        t.globalY = y;
        t.timestamp = _time;
        t.setTarget(target);
        DisplayObject* previous = _hover ? _hover->target() : nullptr;
        _hover = t;
        updateCursor(target);
        // The object left behind hears the hover too (with no touch of its own).
        // A listener of the one left behind may drop the new target: it is read afresh.
        if (previous && previous != target) dispatchTouch(previous, t);
        dispatchTouch(t.target(), t);
        return;
    }
    if (phase == TouchPhase::Began) {
        if (_touch) return;
        DisplayObject* target = hitTest({x, y}, true);
        DisplayObject* hovered = _hover ? _hover->target() : nullptr;
        Touch t;
        t.id = _nextTouchId++;
        t.phase = TouchPhase::Began;
        t.globalX = t.previousGlobalX = x;
        t.globalY = t.previousGlobalY = y;
        t.timestamp = _time;
        bool near = std::hypot(x - _lastTapX, y - _lastTapY) < MULTI_TAP_DISTANCE;
        // The count grows while each press follows the last within 0.3 seconds and 25 points:
        // presses on one spot at 1.0, 1.2 and 1.6 seconds count 1, 2, 1. A negative _lastTapTime
        // means no press yet.
        _tapCount = (_lastTapTime >= 0 && _time - _lastTapTime <= MULTI_TAP_TIME && near) ? _tapCount + 1 : 1;
        _lastTapTime = _time;
        _lastTapX = x;
        _lastTapY = y;
        t.tapCount = _tapCount;
        t.setTarget(target);
        _touch = t;
        _hover.reset();
        if (hovered && hovered != target) dispatchTouch(hovered, t);
        dispatchTouch(t.target(), t);
        return;
    }
    if (!_touch) return;  // an end or move without a touch that began
    Touch& t = *_touch;
    t.previousGlobalX = t.globalX;
    t.previousGlobalY = t.globalY;
    t.globalX = x;
    t.globalY = y;
    t.timestamp = _time;
    if (phase == TouchPhase::Ended) {
        t.phase = TouchPhase::Ended;
        Touch ended = t;
        // Cleared before dispatch, so a listener finds isTouching false and may begin another
        // touch; the copy carries the target.
        _touch.reset();
        dispatchTouch(ended.target(), ended);
        return;
    }
    t.phase = (x == t.previousGlobalX && y == t.previousGlobalY) ? TouchPhase::Stationary : TouchPhase::Moved;
    // Dispatched from a copy, because a listener that feeds input back in could end the touch and
    // destroy what t refers to.
    Touch copy = t;
    dispatchTouch(copy.target(), copy);
}

bool Stage::handleKey(bool down, uint32_t keyCode, uint32_t charCode) {
    KeyboardEvent event(down ? KeyboardEvent::KEY_DOWN : KeyboardEvent::KEY_UP, keyCode, charCode);
    dispatchEvent(event);
    return event.isDefaultPrevented();
}

}  // namespace platform::scene
