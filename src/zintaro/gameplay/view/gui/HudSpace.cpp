/*
 * Converts design lengths to texture pixels and starts star bursts at points given in a view's own
 * coordinates. A burst either goes into the current effects layer, with its point converted to
 * that layer, or becomes a child of the view, with its scale corrected. Without a usable effects
 * layer no burst is started and the caller carries on.
 */
#include "zintaro/gameplay/view/gui/HudSpace.h"

#include <cmath>

#include "zintaro/game/settings/AssetsList.h"
#include "zintaro/gameplay/view/effects/EffectsManager.h"
#include "zintaro/gameplay/view/effects/particles/ParticleEffectsContainer.h"

namespace zintaro::gameplay::view::gui {

float HudSpace::mri(double v) { return game::settings::AssetsList::mri(v); }

void HudSpace::starsAt(const platform::scene::DisplayObject& at, float x, float y) {
    auto* effects = effects::EffectsManager::current();
    if (!effects || effects->isDisposed()) return;
    const auto p = at.getTransformationMatrix(effects).transform(x, y);
    // A transform that yields no finite point drops the burst, so such a position never reaches
    // the particles.
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    effects->createStarsEffect(p.x, p.y);
}

namespace {
// A burst that a container of `effects` starts inside a view built in texture
// pixels, scaled back to design size.
template <class Start>
std::shared_ptr<platform::particles::ParticleSystem> burstIn(effects::EffectsManager* effects, float x, float y,
                                                             Start start) {
    if (!effects || effects->isDisposed() || !effects->particles()) return nullptr;
    const float r = float(game::settings::AssetsList::resolutionIndex);
    // The whole system is scaled by r afterwards, so the point is divided by r first: x = 120 at r
    // = 2 goes in as 60, and the scale of 2 brings it back to 120.
    auto system = start(*effects->particles(), x / r, y / r);
    if (system) system->setScale(r);
    return system;
}
}  // namespace

std::shared_ptr<platform::particles::ParticleSystem> HudSpace::bigStarsIn(platform::scene::DisplayObjectContainer& parent,
                                                                         float x, float y) {
    // Takes whichever effects layer is current, while starsIn() works with the one it is given;
    // the null and disposed checks in burstIn cover both.
    return burstIn(effects::EffectsManager::current(), x, y,
                   [&](auto& particles, float px, float py) { return particles.createBigStarsEffect(px, py, &parent); });
}

std::shared_ptr<platform::particles::ParticleSystem> HudSpace::starsIn(effects::EffectsManager& effects,
                                                                      platform::scene::DisplayObjectContainer& parent,
                                                                      float x, float y) {
    return burstIn(&effects, x, y,
                   [&](auto& particles, float px, float py) { return particles.createStarsEffect(px, py, &parent); });
}

}  // namespace zintaro::gameplay::view::gui
