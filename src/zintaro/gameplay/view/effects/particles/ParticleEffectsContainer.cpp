/*
 * Turns requests for effects into running particle systems and holds on to them until they end.
 * The create functions all go through startSystem, which looks up the configuration, starts a
 * system, records it in _active and puts it on display. From there a system leaves in one of three
 * ways: update sweeps it once it is complete, releaseSystem takes it back early, or dispose ends
 * whatever is left. initialize has to run before the first request, because startSystem returns
 * null while there are no options.
 */
#include "zintaro/gameplay/view/effects/particles/ParticleEffectsContainer.h"

#include <algorithm>

#include "platform/log/Log.h"
#include "platform/particles/ParticlePool.h"
#include "zintaro/gameplay/view/effects/particles/ParticleEffectType.h"
#include "zintaro/utils/GameRandom.h"

namespace zintaro::gameplay::view::effects::particles {

using platform::particles::ParticleSystem;

ParticleEffectsContainer::ParticleEffectsContainer(::core::app::IApplicationContext* context)
    : _context(context), _normal(std::make_shared<platform::scene::Sprite>()),
      _additive(std::make_shared<platform::scene::Sprite>()) {
    // Child order is draw order, so swapping these two lines would put the additive layer
    // underneath.
    addChild(_normal);
    addChild(_additive);
    setTouchable(false);
}

void ParticleEffectsContainer::initialize() {
    platform::particles::ParticlePool::shared().prepare(POOL_SIZE, true, POOL_SIZE, NUM_BUFFERS);
    _active.clear();
    _options = std::make_unique<ParticleOptions>(_context);
    _options->initialize();
}

ParticleEffectsContainer::SystemPtr ParticleEffectsContainer::startSystem(
    std::string_view key, float x, float y, platform::scene::DisplayObjectContainer* parent) {
    if (!_options || isDisposed()) return nullptr;
    auto config = _options->getParticleOptions(key);
    if (!config) {
        // insert reports whether the key was new to the set, so an effect requested over and over
        // logs its missing configuration on the first request only.
        if (_reported.insert(std::string(key)).second)
            platform::log::error("particles", "no particle configuration \"" + std::string(key) + "\": the effect is skipped");
        return nullptr;
    }
    auto system = std::make_shared<ParticleSystem>(config);
    system->setRandom([] { return utils::GameRandom::cosmetic().next01(); });
    _active.push_back(system);
    system->setEmitterPosition(x, y);
    system->setTouchable(false);
    system->start();
    // Only a system without a given parent is sorted by blend mode; a given parent takes it
    // whatever its blend mode is.
    if (!parent) parent = system->blendMode() == platform::render::BlendMode::Add ? _additive.get() : _normal.get();
    parent->addChild(system);
    return system;
}

ParticleEffectsContainer::SystemPtr ParticleEffectsContainer::createTileBreakEffect(float x, float y,
                                                                                    std::string_view colorName) {
    // The colour "blue" asks for "tile-break-blue". A colour with no entry of its own ends in the
    // null result of startSystem.
    return startSystem(std::string(ParticleEffectType::TILE_BREAK) + "-" + std::string(colorName), x, y, nullptr);
}

ParticleEffectsContainer::SystemPtr ParticleEffectsContainer::createObstacleBreakEffect(float x, float y,
                                                                                        std::string_view key) {
    return startSystem(key, x, y, nullptr);
}

ParticleEffectsContainer::SystemPtr ParticleEffectsContainer::createStarsEffect(
    float x, float y, platform::scene::DisplayObjectContainer* parent) {
    return startSystem(ParticleEffectType::STARS, x, y, parent);
}

ParticleEffectsContainer::SystemPtr ParticleEffectsContainer::createBigStarsEffect(
    float x, float y, platform::scene::DisplayObjectContainer* parent) {
    return startSystem(ParticleEffectType::STARS_BIG, x, y, parent);
}

ParticleEffectsContainer::SystemPtr ParticleEffectsContainer::createPowerupTrailEffect() {
    return startSystem(ParticleEffectType::POWERUP_TRAIL, 0, 0, nullptr);
}

ParticleEffectsContainer::SystemPtr ParticleEffectsContainer::createBlackHolePrediction() {
    return startSystem(ParticleEffectType::BLACK_HOLE_PREDICTION, 0, 0, nullptr);
}

ParticleEffectsContainer::SystemPtr ParticleEffectsContainer::introScreenIdle() {
    return startSystem(ParticleEffectType::INTRO_IDLE, INTRO_X, INTRO_Y, nullptr);
}

void ParticleEffectsContainer::update(double) {
    // Holds a reference to this container until the sweep ends, in case a call in the loop drops
    // the last other one.
    auto keep = shared();
    // Runs backwards so that erasing entry i leaves the lower ones in place. With three systems
    // the body sees 2, 1 and 0, and the test stops the loop before the unsigned index is used
    // below zero.
    for (size_t i = _active.size(); i-- > 0;) {
        if (i >= _active.size()) continue;
        SystemPtr s = _active[i];
        // Disposed by someone else already, so only the entry is dropped.
        if (s->isDisposed()) {
            _active.erase(_active.begin() + long(i));
            continue;
        }
        if (!s->isComplete()) continue;
        s->stop(true);
        s->removeFromParent();
        s->dispose();
        _active.erase(std::find(_active.begin(), _active.end(), s));
    }
}

void ParticleEffectsContainer::releaseSystem(ParticleSystem* system) {
    if (!system) return;
    auto it = std::find_if(_active.begin(), _active.end(), [&](const SystemPtr& s) { return s.get() == system; });
    SystemPtr keep = it != _active.end() ? *it : std::static_pointer_cast<ParticleSystem>(system->shared());
    // The entry goes before the teardown, so a call back into the container during it no longer
    // finds the system in the list.
    if (it != _active.end()) _active.erase(it);
    if (!keep) return;
    keep->stop(true);
    keep->removeFromParent();
    keep->dispose();
}

void ParticleEffectsContainer::dispose() {
    if (isDisposed()) return;
    _context = nullptr;
    // The systems move to a local list first, so code that runs while they are torn down meets an
    // empty _active.
    auto systems = std::move(_active);
    _active.clear();
    for (auto& s : systems) {
        s->removeFromParent();
        s->dispose();
    }
    if (_options) _options->destroy();
    _options.reset();
    Sprite::dispose();
}

}  // namespace zintaro::gameplay::view::effects::particles
