#pragma once
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/particles/ParticleSystem.h"
#include "platform/scene/Sprite.h"
#include "zintaro/gameplay/view/effects/particles/ParticleOptions.h"

namespace core::app {
class IApplicationContext;
}

namespace zintaro::gameplay::view::effects::particles {

// Starts, tracks and sweeps particle systems by configuration key. It sits at
// its parent's origin, so points are in the parent's coordinates. Systems it
// adds to another parent stay its own: the sweep and dispose reach them too.
// A key without a configuration starts nothing and is logged once. Its own
// systems stand in two layers, the normally blended under the additive, so
// however bursts interleave they draw in at most two runs.
class ParticleEffectsContainer : public platform::scene::Sprite {
public:
    static constexpr size_t POOL_SIZE = 512;
    static constexpr int NUM_BUFFERS = 8;
    static constexpr float INTRO_X = 320;
    static constexpr float INTRO_Y = 0;

    explicit ParticleEffectsContainer(::core::app::IApplicationContext* context);

    // Prepares the shared pool (the first container does) and reads the configurations.
    void initialize();

    using SystemPtr = std::shared_ptr<platform::particles::ParticleSystem>;
    SystemPtr createTileBreakEffect(float x, float y, std::string_view colorName);
    SystemPtr createObstacleBreakEffect(float x, float y, std::string_view key);
    // Into `parent` when given (then x, y are in its coordinates); nothing
    // before initialize or after dispose.
    SystemPtr createStarsEffect(float x, float y, platform::scene::DisplayObjectContainer* parent = nullptr);
    SystemPtr createBigStarsEffect(float x, float y, platform::scene::DisplayObjectContainer* parent = nullptr);
    // Started at (0, 0); the caller moves the emitter.
    SystemPtr createPowerupTrailEffect();
    SystemPtr createBlackHolePrediction();
    SystemPtr introScreenIdle();

    // Takes every completed system off its display and releases it.
    void update(double dt);
    // A borrower is done with a system: stopped, cleared, taken off its
    // display, released and never touched by the container again.
    void releaseSystem(platform::particles::ParticleSystem* system);

    const std::vector<SystemPtr>& activeSystems() const { return _active; }
    platform::scene::Sprite* normalLayer() const { return _normal.get(); }
    platform::scene::Sprite* additiveLayer() const { return _additive.get(); }
    bool hasOptions() const { return _options != nullptr; }

    void dispose() override;

private:
    SystemPtr startSystem(std::string_view key, float x, float y, platform::scene::DisplayObjectContainer* parent);

    ::core::app::IApplicationContext* _context;
    std::vector<SystemPtr> _active;
    std::shared_ptr<platform::scene::Sprite> _normal;
    std::shared_ptr<platform::scene::Sprite> _additive;
    std::unique_ptr<ParticleOptions> _options;
    std::set<std::string, std::less<>> _reported;
};

}  // namespace zintaro::gameplay::view::effects::particles
