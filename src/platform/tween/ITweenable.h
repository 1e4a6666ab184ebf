#pragma once
#include <string_view>

namespace platform::tween {

// An object whose numeric properties a tween can drive by name.
class ITweenable {
public:
    virtual ~ITweenable() = default;
    // False when the object has no numeric property of that name.
    virtual bool tweenGet(std::string_view name, double& value) const = 0;
    virtual bool tweenSet(std::string_view name, double value) = 0;
    // True once the object is disposed: a tween made on it then does nothing.
    virtual bool isTweenTargetDisposed() const { return false; }
};

}  // namespace platform::tween
