#pragma once

namespace platform::tween {

// Something the juggler advances by the frame's real passed time.
class IAnimatable {
public:
    virtual ~IAnimatable() = default;
    virtual void advanceTime(double seconds) = 0;
};

}  // namespace platform::tween
