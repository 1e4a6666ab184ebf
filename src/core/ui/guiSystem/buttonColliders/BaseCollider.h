#pragma once
#include "platform/scene/Point.h"

namespace core::ui::guiSystem::buttonColliders {

// A hit shape of a button, centred at (x, y) in the button's coordinates.
class BaseCollider {
public:
    virtual ~BaseCollider() = default;
    // Whether a point at this offset from the centre hits the shape.
    virtual bool hitTestPoint(platform::scene::Point offset) const {
        (void)offset;
        return false;
    }

    float x = 0;
    float y = 0;
};

}  // namespace core::ui::guiSystem::buttonColliders
