/*
 * Sends an arrow along a line with a particle trail behind it, optionally setting off explosions
 * on the way. startEffect aims the flight and borrows the trail from the manager's particle
 * container; update runs the lifetime and the explosion countdown, and renderView keeps the trail
 * with the arrow. Without the arrow texture or the trail the effect still runs its full course.
 */
#include "zintaro/gameplay/view/effects/PowerupLineEffect.h"

#include <cmath>

#include "core/assets/textureManager/ITextureManager.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/scene/Image.h"
#include "zintaro/gameplay/view/effects/EffectsManager.h"
#include "zintaro/gameplay/view/effects/particles/ParticleEffectsContainer.h"

namespace zintaro::gameplay::view::effects {

PowerupLineEffect::PowerupLineEffect(::core::assets::textureManager::ITextureManager* textures, EffectsManager* manager)
    : _textures(textures), _manager(manager) {}

void PowerupLineEffect::startEffect(Vec start, Vec end, bool dropFireballs) {
    _dropFireballs = dropFireballs;
    _start = start;
    _end = end;
    // Stays fractional, and the 2 extra ticks carry the arrow past the end: 250 pixels give 14.5,
    // which runs out on the 15th update, after 300 pixels at nominal ticks.
    _ticksLeft = distance(start, end) / VELOCITY + 2;
    aim(start, end, VELOCITY);
    _fireballCountdown = BOMBS_EVERY_ITERATION;
    if (auto texture = _textures ? _textures->getTextureInAtlas(std::string(EffectsManager::ARROW_REGION)) : nullptr) {
        _arrow = std::make_shared<platform::scene::Image>(texture);
        _arrow->alignPivotToCentre();
        _arrow->setRotation(float(std::atan2(end.y - start.y, end.x - start.x)));
        _arrow->setScale(0.5f);
        _arrow->setPosition(float(start.x), float(start.y));
        _arrow->setTouchable(false);
        addChild(_arrow);
        setMovableObject(_arrow);
    }
    if (_manager && _manager->particles()) {
        _trail = _manager->particles()->createPowerupTrailEffect();
        if (_trail) {
            if (dropFireballs) _trail->setMaxNumParticles(1);
            _trail->setEmitterPosition(float(start.x), float(start.y));
        }
    }
}

void PowerupLineEffect::update(double dt) {
    MovableEffect::update(dt);
    if (_ticksLeft <= 0) return;
    // Tested before the decrement, so from a countdown of 2 the explosions come on updates 3, 5, 7
    // and so on, at the position just moved to.
    if (_dropFireballs && _fireballCountdown <= 0) {
        if (_manager) _manager->createBombExplosion(float(_next.x), float(_next.y));
        _fireballCountdown = BOMBS_EVERY_ITERATION;
    }
    _ticksLeft -= 1;
    _fireballCountdown -= 1;
    if (_ticksLeft <= 0) _isCompleted = true;
}

void PowerupLineEffect::renderView(double factor) {
    MovableEffect::renderView(factor);
    // Follows the interpolated position rather than _next, so the emitter does not run ahead of
    // the drawn arrow.
    if (_trail) _trail->setEmitterPosition(float(_current.x), float(_current.y));
}

void PowerupLineEffect::dispose() {
    if (isDisposed()) return;
    if (_trail) {
        // Needs _manager, so the trail has to be given back before that pointer is cleared below.
        if (_manager && _manager->particles()) _manager->particles()->releaseSystem(_trail.get());
        else _trail->removeFromParent(true);
        _trail.reset();
    }
    if (_arrow) _arrow->removeFromParent(true);
    _arrow.reset();
    _manager = nullptr;
    MovableEffect::dispose();
}

}  // namespace zintaro::gameplay::view::effects
