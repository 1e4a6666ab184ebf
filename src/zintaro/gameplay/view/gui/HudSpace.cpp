#include "zintaro/gameplay/view/gui/HudSpace.h"

#include <cmath>

#include "zintaro/game/settings/AssetsList.h"
#include "zintaro/gameplay/view/effects/EffectsManager.h"
#include "zintaro/gameplay/view/effects/particles/ParticleEffectsContainer.h"

namespace zintaro::gameplay::view::gui {

float HudSpace::mri(double v) { return float(v * game::settings::AssetsList::resolutionIndex); }

void HudSpace::starsAt(const platform::scene::DisplayObject& at, float x, float y) {
    auto* effects = effects::EffectsManager::current();
    if (!effects || effects->isDisposed()) return;
    const auto p = at.getTransformationMatrix(effects).transform(x, y);
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    effects->createStarsEffect(p.x, p.y);
}

std::shared_ptr<platform::particles::ParticleSystem> HudSpace::bigStarsIn(platform::scene::DisplayObjectContainer& parent,
                                                                         float x, float y) {
    auto* effects = effects::EffectsManager::current();
    if (!effects || effects->isDisposed() || !effects->particles()) return nullptr;
    const float r = float(game::settings::AssetsList::resolutionIndex);
    auto system = effects->particles()->createBigStarsEffect(x / r, y / r, &parent);
    if (system) system->setScale(r);
    return system;
}

}  // namespace zintaro::gameplay::view::gui
