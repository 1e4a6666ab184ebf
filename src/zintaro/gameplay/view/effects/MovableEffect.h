#pragma once
#include <memory>

#include "zintaro/gameplay/view/effects/ComplexEffect.h"

namespace zintaro::gameplay::view::effects {

// A point moving with constant velocity on the logic tick and drawn by
// interpolation between its last two tick positions. The velocity is in
// design pixels per nominal tick (1000 / TICKS_PER_SECOND ms), so a 33 ms
// tick moves 0.99 of it.
class MovableEffect : public ComplexEffect {
public:
    struct Vec {
        double x = 0, y = 0;
    };

    MovableEffect();

    void update(double dt) override;
    // Draws previous + (next - previous) * factor, the factor clamped to [0, 1].
    void renderView(double factor) override;
    // Drops the movable object and the velocity.
    void dispose() override;

    double normalDt() const { return NORMAL_DT; }
    const Vec& velocity() const { return _velocity; }
    const Vec& next() const { return _next; }
    const Vec& previous() const { return _previous; }
    const Vec& current() const { return _current; }
    platform::scene::DisplayObject* movableObject() const { return _movable.get(); }

protected:
    void setMovableObject(std::shared_ptr<platform::scene::DisplayObject> object) { _movable = std::move(object); }
    // Sets the velocity to `speed` along the direction from `from` to `to`
    // (zero when they are one point) and both tick positions to `from`.
    void aim(Vec from, Vec to, double speed);
    static double distance(Vec a, Vec b);

    const double NORMAL_DT;
    Vec _velocity;
    Vec _next;
    Vec _previous;
    Vec _current;
    std::shared_ptr<platform::scene::DisplayObject> _movable;
};

}  // namespace zintaro::gameplay::view::effects
