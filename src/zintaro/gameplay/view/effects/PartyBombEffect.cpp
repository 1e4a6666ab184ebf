/*
 * Flies an animated bomb to a point and sets off an explosion there. startEffect fixes the number
 * of ticks and aims the flight; update then counts its calls, not the elapsed time, and the last
 * one asks the manager for the explosion and marks the effect completed.
 */
#include "zintaro/gameplay/view/effects/PartyBombEffect.h"

#include "core/app/Application.h"

#include <cmath>
#include <numbers>

#include "core/assets/textureManager/ITextureManager.h"
#include "core/sounds/ISoundManager.h"
#include "zintaro/gameplay/view/effects/EffectsManager.h"
#include "zintaro/gameplay/view/effects/SimpleAnimatedSprite.h"

namespace zintaro::gameplay::view::effects {

PartyBombEffect::PartyBombEffect(::core::assets::textureManager::ITextureManager* textures, EffectsManager* manager)
    : _textures(textures), _manager(manager) {}

int32_t PartyBombEffect::startEffect(Vec start, Vec destination, ::core::sounds::ISoundManager* soundManager) {
    _destination = destination;
    _soundManager = soundManager;
    _fireball = EffectsManager::makeAnimation(_textures, EffectsManager::PARTY_BOMB_FRAMES, 30, true);
    if (_fireball) {
        _fireball->setPosition(float(start.x), float(start.y));
        // The angle points backwards along the flight, plus a quarter turn: a flight straight
        // towards larger y gives -pi/2 + pi/2 = 0, so the frames stay unrotated.
        _fireball->setRotation(float(std::atan2(start.y - destination.y, start.x - destination.x) + std::numbers::pi / 2));
        addChild(_fireball);
        setMovableObject(_fireball);
    }
    // Cut to whole ticks exactly as in flightTime, so the returned time matches the countdown: 250
    // pixels / 20 = 12.5 gives 12 ticks.
    _ticksLeft = int(distance(start, destination) / VELOCITY_VALUE);
    aim(start, destination, VELOCITY_VALUE);
    if (_soundManager) _soundManager->playSound("bombStartFly");
    return flightTime(start, destination);
}

int32_t PartyBombEffect::flightTime(Vec start, Vec destination) {
    const double normalDt = 1000.0 / double(::core::app::Application::TICKS_PER_SECOND);
    return int32_t(normalDt * int(distance(start, destination) / VELOCITY_VALUE));
}

void PartyBombEffect::update(double dt) {
    MovableEffect::update(dt);
    if (_fireball) _fireball->advanceTime(dt / 1000);
    --_ticksLeft;
    // A distance under 20 starts at 0 ticks and explodes on the first update; the completed flag
    // keeps later updates from exploding again.
    if (_ticksLeft <= 0 && !_isCompleted) {
        _isCompleted = true;
        // Uses the destination, not _next, because the cut tick count can end the flight up to one
        // step short.
        if (_manager) _manager->createBombExplosion(float(_destination.x), float(_destination.y));
    }
}

void PartyBombEffect::dispose() {
    if (isDisposed()) return;
    if (_fireball) _fireball->removeFromParent(true);
    _fireball.reset();
    _manager = nullptr;
    _soundManager = nullptr;
    MovableEffect::dispose();
}

}  // namespace zintaro::gameplay::view::effects
