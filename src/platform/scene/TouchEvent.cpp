/*
 * Searches the touches of one event. getTouch() and getTouches() filter by bound target and
 * optional phase, while interactsWith() hit-tests the current positions instead. The pointers
 * handed out lead into the event's own vector and must not outlive it.
 */
#include "platform/scene/TouchEvent.h"

#include "platform/scene/DisplayObject.h"

namespace platform::scene {

TouchEvent::TouchEvent(std::vector<Touch> touches, double timestamp)
    : events::Event(TOUCH, true), _touches(std::move(touches)), _timestamp(timestamp) {}

const Touch* TouchEvent::getTouch(const DisplayObject* target, std::optional<TouchPhase> phase) const {
    for (const auto& t : _touches)
        if (t.isTouching(target) && (!phase || t.phase == *phase)) return &t;
    return nullptr;
}

// A null target lets every touch through here, whereas getTouch() finds nothing for null.
std::vector<const Touch*> TouchEvent::getTouches(const DisplayObject* target, std::optional<TouchPhase> phase) const {
    std::vector<const Touch*> out;
    for (const auto& t : _touches)
        if ((!target || t.isTouching(target)) && (!phase || t.phase == *phase)) out.push_back(&t);
    return out;
}

bool TouchEvent::interactsWith(const DisplayObject* target) const {
    if (!target) return false;
    for (const auto& t : _touches) {
        if (t.phase == TouchPhase::Ended) continue;
        auto* o = const_cast<DisplayObject*>(target);
        if (o->hitTest(t.getLocation(target), true)) return true;
    }
    return false;
}

}  // namespace platform::scene
