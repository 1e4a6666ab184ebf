#pragma once
#include <memory>

#include "platform/scene/Point.h"
#include "platform/scene/TouchPhase.h"

namespace platform::scene {

class DisplayObject;

// The single touch (or the hovering pointer): its phase, stage position and
// the object it is bound to (the one it began on, or the one hovered).
class Touch {
public:
    int id = 0;
    TouchPhase phase = TouchPhase::Hover;
    float globalX = 0, globalY = 0;
    float previousGlobalX = 0, previousGlobalY = 0;
    int tapCount = 0;
    double timestamp = 0;  // seconds on the stage's clock

    DisplayObject* target() const;
    void setTarget(DisplayObject* target);
    // Position in the space of `space` (null: the stage).
    Point getLocation(const DisplayObject* space) const;
    Point getPreviousLocation(const DisplayObject* space) const;
    Point getMovement(const DisplayObject* space) const;
    // Whether the touch's target is `o` or lies inside it.
    bool isTouching(const DisplayObject* o) const;

private:
    std::weak_ptr<DisplayObject> _target;
    DisplayObject* _rawTarget = nullptr;
    bool _sharedTarget = false;
};

}  // namespace platform::scene
