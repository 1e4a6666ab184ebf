#pragma once
#include <memory>

#include "zintaro/gameplay/view/effects/MovableEffect.h"

namespace core::assets::textureManager {
class ITextureManager;
}
namespace platform::particles {
class ParticleSystem;
}
namespace platform::scene {
class Image;
}

namespace zintaro::gameplay::view::effects {

class EffectsManager;

// The flying arrow of a line powerup with its particle trail; it may drop a
// fireball every second tick. It lives ceil(distance / 20 + 2) ticks.
class PowerupLineEffect : public MovableEffect {
public:
    static constexpr double VELOCITY = 20;
    static constexpr int BOMBS_EVERY_ITERATION = 2;

    PowerupLineEffect(::core::assets::textureManager::ITextureManager* textures, EffectsManager* manager);

    void startEffect(Vec start, Vec end, bool dropFireballs = false);
    void update(double dt) override;
    // Moves the trail's emitter along.
    void renderView(double factor) override;
    // The trail goes at once, its live particles with it.
    void dispose() override;

    double ticksLeft() const { return _ticksLeft; }
    const Vec& startPoint() const { return _start; }
    const Vec& endPoint() const { return _end; }
    bool dropsFireballs() const { return _dropFireballs; }
    platform::particles::ParticleSystem* trail() const { return _trail.get(); }
    platform::scene::Image* arrow() const { return _arrow.get(); }

private:
    ::core::assets::textureManager::ITextureManager* _textures;
    EffectsManager* _manager;
    bool _dropFireballs = false;
    int _fireballCountdown = BOMBS_EVERY_ITERATION;
    double _ticksLeft = 0;
    Vec _start;
    Vec _end;
    std::shared_ptr<platform::scene::Image> _arrow;
    std::shared_ptr<platform::particles::ParticleSystem> _trail;
};

}  // namespace zintaro::gameplay::view::effects
