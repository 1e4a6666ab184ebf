#pragma once

namespace core::game {

// The view base of the movable game objects.
class BaseGameObjectView {
public:
    // a + (b - a) * t with t clamped to [0, 1].
    static double lintrp(double a, double b, double t) {
        if (t < 0) t = 0;
        if (t > 1) t = 1;
        return a + (b - a) * t;
    }
};

}  // namespace core::game
