#pragma once
#include <memory>

#include "zintaro/gameplay/view/effects/MovableEffect.h"

namespace platform::particles {
class ParticleSystem;
}

namespace zintaro::gameplay::view::effects {

class EffectsManager;

// The trail of a colour-clear powerup to one tile of its colour; only the
// particle trail shows. It lives two ticks more than distance / 25.
class ColorBombEffect : public MovableEffect {
public:
    static constexpr double VELOCITY_VALUE = 25;

    explicit ColorBombEffect(EffectsManager* manager) : _manager(manager) {}

    void startEffect(Vec start, Vec target);
    void update(double dt) override;
    void renderView(double factor) override;
    // The trail stops emitting; its particles live out their lives and the
    // particle container sweeps it.
    void dispose() override;

    int ticksLeft() const { return _ticksLeft; }
    const Vec& targetPoint() const { return _target; }
    platform::particles::ParticleSystem* trail() const { return _trail.get(); }

private:
    EffectsManager* _manager;
    int _ticksLeft = 0;
    Vec _target;
    std::shared_ptr<platform::particles::ParticleSystem> _trail;
};

}  // namespace zintaro::gameplay::view::effects
