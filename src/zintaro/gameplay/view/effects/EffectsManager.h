#pragma once
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/scene/Sprite.h"
#include "zintaro/gameplay/core/IEffectsManager.h"

namespace core::app {
class IApplicationContext;
}
namespace core::assets::textureManager {
class ITextureManager;
}
namespace platform::native {
class IVibration;
}
namespace zintaro::gameplay::board {
class Board;
}

namespace zintaro::gameplay::view::effects {

class ComplexEffect;
class SimpleAnimatedSprite;
namespace particles {
class ParticleEffectsContainer;
}

// The per-level effects layer: frame animations, particle bursts, the flying
// effects of powerups and party bombs, and the vibration of combinations. It
// sits at the origin of the game panel's content layer (design pixels) and is
// published in the global game data. Animations, effects and the particle
// sweep move on logic ticks (`update`); particles move on the animation clock.
//
// The animations it hands out stay in its list and keep being advanced;
// their holder gives one back with releaseAnimation (or, once the manager is
// gone, disposes it), so none is advanced or released twice. Holders keep the
// manager weakly (weak()).
class EffectsManager : public platform::scene::Sprite, public gameplay::core::IEffectsManager {
public:
    static constexpr std::string_view BOOM_FRAMES = "boom-1";
    static constexpr std::string_view FIREBALL_FRAMES = "fireball";
    static constexpr std::string_view SPARKS_FRAMES = "sparks-1";
    static constexpr std::string_view MOVES_ON_FIRE_FRAMES = "moves-on-fire";
    static constexpr std::string_view LIANA_GROW_FRAMES = "liana-grow";
    static constexpr std::string_view LIANA_MACHINE_FRAMES = "liana-machine-idle";
    static constexpr std::string_view PARTY_BOMB_FRAMES = "party-bomb";
    static constexpr std::string_view ARROW_REGION = "powerup-arrow";
    static constexpr double ADJACENT_RING_DELAY = 0.4;
    static constexpr double VIBRATION_DELAY = 0.12;
    static constexpr int VIBRATION_MS = 30;

    // `vibration` null: the desktop's (unsupported).
    EffectsManager(::core::app::IApplicationContext* context, ::zintaro::gameplay::board::Board* board,
                   platform::native::IVibration* vibration = nullptr);
    ~EffectsManager() override;

    // The manager published in the global game data, or null.
    static EffectsManager* current();
    std::weak_ptr<EffectsManager> weak();

    // A frame animation of every region starting with `prefix`, pivot at its
    // centre; null (with one log line per prefix) when there is none.
    static std::shared_ptr<SimpleAnimatedSprite> makeAnimation(::core::assets::textureManager::ITextureManager* textures,
                                                              std::string_view prefix, float fps, bool loop);

    // Frame animations (each also listed and advanced by update).
    void tileBreakEffect(int32_t col, int32_t row, int32_t colorID);
    std::shared_ptr<SimpleAnimatedSprite> createBombExplosion(float x, float y);
    void tryToBombExplosionOnTile(int32_t col, int32_t row);
    std::shared_ptr<SimpleAnimatedSprite> createPowerupSparklesAnimation();
    std::shared_ptr<SimpleAnimatedSprite> createMovesOnFireEffect(float x, float y);
    std::shared_ptr<SimpleAnimatedSprite> createLianaGrowAnimation(float x, float y);
    std::shared_ptr<SimpleAnimatedSprite> createLianaMachineAnimation(float x, float y);
    // A holder is done with an animation it was handed.
    void releaseAnimation(SimpleAnimatedSprite* animation);
    // The same through the holder's weak reference: a manager already gone
    // or disposed leaves the animation for the holder to stop and dispose here.
    static void releaseAnimation(const std::weak_ptr<EffectsManager>& owner, SimpleAnimatedSprite* animation);

    // Particle bursts.
    void obstacleBreakEffect(int32_t col, int32_t row, std::string_view particleKey);
    void createStarsEffect(float x, float y, platform::scene::DisplayObjectContainer* parent = nullptr);
    void createBigStarsEffect(float x, float y, platform::scene::DisplayObjectContainer* parent = nullptr);

    // Flying effects.
    void createPowerupEffect(::zintaro::gameplay::board::tiles::Tile* tile) override;
    int32_t createPartyBombEffect(double x, double y, int32_t col, int32_t row) override;

    // One logic tick: animations, the particle sweep, then the effects.
    void update(double dt) override;
    // The render pass of the effects.
    void renderView(double factor);

    particles::ParticleEffectsContainer* particles() const { return _particles.get(); }
    const std::vector<std::shared_ptr<SimpleAnimatedSprite>>& animations() const { return _animations; }
    const std::vector<std::shared_ptr<ComplexEffect>>& effects() const { return _effects; }
    // The centre of a cell in this layer's coordinates.
    float cellCenterX(int32_t col) const;
    float cellCenterY(int32_t row) const;
    // The flight time of a party bomb from (x, y) to the cell on a board of that cell size, in whole milliseconds.
    static int32_t partyBombFlightTime(double x, double y, double tileDiameter, int32_t col, int32_t row);

    void dispose() override;

private:
    std::shared_ptr<SimpleAnimatedSprite> addAnimation(std::string_view prefix, float fps, bool loop, float x, float y);
    void addEffect(std::shared_ptr<ComplexEffect> effect);
    bool insideGrid(int32_t col, int32_t row) const;
    bool playable(int32_t col, int32_t row) const;
    void twoSidedLine(int32_t col, int32_t row, int32_t du, int32_t dv, bool fireballs);
    void arrow(int32_t col, int32_t row, int32_t du, int32_t dv, bool fireballs);
    void sideLine(int32_t col, int32_t row, int32_t du, int32_t dv, int32_t k, bool fireballs);
    double tileDiameter() const;

    ::core::app::IApplicationContext* _context;
    ::core::assets::textureManager::ITextureManager* _tm = nullptr;
    ::zintaro::gameplay::board::Board* _board;
    platform::native::IVibration* _vibration;
    std::shared_ptr<particles::ParticleEffectsContainer> _particles;
    std::vector<std::shared_ptr<SimpleAnimatedSprite>> _animations;
    std::vector<std::shared_ptr<ComplexEffect>> _effects;
};

}  // namespace zintaro::gameplay::view::effects
