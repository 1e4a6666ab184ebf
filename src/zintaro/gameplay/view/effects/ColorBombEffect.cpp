/*
 * Flies an invisible point from a powerup to a target, dragging a particle trail, and counts logic
 * ticks to know when to finish.
 */
#include "zintaro/gameplay/view/effects/ColorBombEffect.h"

#include "platform/particles/ParticleSystem.h"
#include "zintaro/gameplay/view/effects/EffectsManager.h"
#include "zintaro/gameplay/view/effects/particles/ParticleEffectsContainer.h"

namespace zintaro::gameplay::view::effects {

void ColorBombEffect::startEffect(Vec start, Vec target) {
    _target = target;
    // Truncated to whole ticks: a distance of 110 gives 4, and update then completes the effect on
    // its sixth call, when the count reaches -2.
    _ticksLeft = int(distance(start, target) / VELOCITY_VALUE);
    aim(start, target, VELOCITY_VALUE);
    if (_trail) _trail->stop();
    _trail = _manager && _manager->particles() ? _manager->particles()->createPowerupTrailEffect() : nullptr;
    // Places the emitter before the first render moves it, so particles begin at the start point.
    if (_trail) _trail->setEmitterPosition(float(start.x), float(start.y));
}

void ColorBombEffect::update(double dt) {
    MovableEffect::update(dt);
    --_ticksLeft;
    if (_ticksLeft <= -2) _isCompleted = true;
}

void ColorBombEffect::renderView(double factor) {
    MovableEffect::renderView(factor);
    if (_trail) _trail->setEmitterPosition(float(_current.x), float(_current.y));
}

void ColorBombEffect::dispose() {
    if (isDisposed()) return;
    if (_trail) _trail->stop();
    _trail.reset();
    _manager = nullptr;
    MovableEffect::dispose();
}

}  // namespace zintaro::gameplay::view::effects
