/*
 * Answers where a touch is and which display object it belongs to. setTarget() stores the bound
 * object both as a raw and as a weak pointer, and target() weighs the two on each call.
 * isTouching() goes through target(), so a shared object that has since been destroyed counts as
 * no target at all.
 */
#include "platform/scene/Touch.h"

#include "platform/scene/DisplayObjectContainer.h"

namespace platform::scene {

std::string_view touchPhaseName(TouchPhase phase) {
    switch (phase) {
    case TouchPhase::Hover: return "hover";
    case TouchPhase::Began: return "began";
    case TouchPhase::Moved: return "moved";
    case TouchPhase::Stationary: return "stationary";
    case TouchPhase::Ended: return "ended";
    }
    return "hover";
}

DisplayObject* Touch::target() const {
    // A shared target that is gone reads as none; an unshared one (the stage) is trusted.
    if (_sharedTarget && _target.expired()) return nullptr;
    return _rawTarget;
}

void Touch::setTarget(DisplayObject* t) {
    _rawTarget = t;
    _target = t ? t->weak_from_this() : std::weak_ptr<DisplayObject>{};
    // An object that no shared_ptr owns gives an expired weak pointer already here; this flag is
    // what lets target() tell it from a shared one that died later.
    _sharedTarget = !_target.expired();
}

Point Touch::getLocation(const DisplayObject* space) const {
    return space ? space->globalToLocal({globalX, globalY}) : Point{globalX, globalY};
}

Point Touch::getPreviousLocation(const DisplayObject* space) const {
    return space ? space->globalToLocal({previousGlobalX, previousGlobalY}) : Point{previousGlobalX, previousGlobalY};
}

Point Touch::getMovement(const DisplayObject* space) const {
    Point a = getLocation(space), b = getPreviousLocation(space);
    return {a.x - b.x, a.y - b.y};
}

bool Touch::isTouching(const DisplayObject* o) const {
    DisplayObject* t = target();
    if (!o || !t) return false;
    if (t == o) return true;
    auto* c = dynamic_cast<const DisplayObjectContainer*>(o);
    return c && c->contains(t);
}

}  // namespace platform::scene
