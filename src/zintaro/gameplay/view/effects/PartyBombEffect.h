#pragma once
#include <cstdint>
#include <memory>

#include "zintaro/gameplay/view/effects/MovableEffect.h"

namespace core::assets::textureManager {
class ITextureManager;
}
namespace core::sounds {
class ISoundManager;
}

namespace zintaro::gameplay::view::effects {

class EffectsManager;
class SimpleAnimatedSprite;

// A bomb of the final party flying to its target cell, where it explodes.
class PartyBombEffect : public MovableEffect {
public:
    static constexpr double VELOCITY_VALUE = 20;

    PartyBombEffect(::core::assets::textureManager::ITextureManager* textures, EffectsManager* manager);

    // Returns the flight time in whole milliseconds: the nominal tick times
    // distance / 20 cut to a whole number of ticks.
    int32_t startEffect(Vec start, Vec destination, ::core::sounds::ISoundManager* soundManager);
    // That flight time, for a bomb from start to destination (design pixels).
    static int32_t flightTime(Vec start, Vec destination);
    void update(double dt) override;
    void dispose() override;

    int ticksLeft() const { return _ticksLeft; }
    SimpleAnimatedSprite* fireball() const { return _fireball.get(); }

private:
    ::core::assets::textureManager::ITextureManager* _textures;
    EffectsManager* _manager;
    std::shared_ptr<SimpleAnimatedSprite> _fireball;
    int _ticksLeft = 0;
    Vec _destination;
    ::core::sounds::ISoundManager* _soundManager = nullptr;
};

}  // namespace zintaro::gameplay::view::effects
