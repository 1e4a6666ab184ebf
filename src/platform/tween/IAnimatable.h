#pragma once

namespace platform::tween {

// Frame times rarely add up exactly (ten frames of 0.1 s make 0.9999999999999999 s):
// a time reached within this many seconds counts as reached, by delayed calls
// and tweens alike.
inline constexpr double TIME_TOLERANCE = 1e-9;

// Something the juggler advances by the frame's real passed time.
class IAnimatable {
public:
    virtual ~IAnimatable() = default;
    virtual void advanceTime(double seconds) = 0;
};

}  // namespace platform::tween
