#pragma once
#include <memory>

#include "platform/particles/ParticleSystem.h"
#include "platform/scene/DisplayObjectContainer.h"

namespace zintaro::gameplay::view::effects {
class EffectsManager;
}

namespace zintaro::gameplay::view::gui {

// The two pixel spaces of the game screen. The HUD layer, the meters row, the
// goals box and the level-complete title are added to the game panel at
// 1 / r (r the texture-set index) and are built in texture pixels: a design
// length v is mri(v) = v x r inside them. Star bursts are placed through
// here so that they show at design size whatever the space they start from.
class HudSpace {
public:
    HudSpace() = delete;

    // Texture pixels of a design length.
    static float mri(double v);
    // A "stars" burst at point (x, y) of `at`'s own coordinates, started in the
    // effects layer (so drawn at design size). Nothing without an effects layer.
    static void starsAt(const platform::scene::DisplayObject& at, float x, float y);
    // A big-star burst as a child of `parent`, a view built in texture pixels
    // (shown at 1 / r), at (x, y) of its coordinates; the burst is scaled by r
    // so that it shows at design size, as in the effects layer. Null without
    // an effects layer or its configuration.
    static std::shared_ptr<platform::particles::ParticleSystem> bigStarsIn(platform::scene::DisplayObjectContainer& parent,
                                                                           float x, float y);
    // A "stars" burst of that effects layer as a child of `parent` (a view in
    // texture pixels), shown at design size as bigStarsIn does. Null when the
    // layer is disposed or has no configuration for it.
    static std::shared_ptr<platform::particles::ParticleSystem> starsIn(effects::EffectsManager& effects,
                                                                        platform::scene::DisplayObjectContainer& parent,
                                                                        float x, float y);
};

}  // namespace zintaro::gameplay::view::gui
