/*
 * Sets up one HUD viewer over one texture set's media and takes it down again, and composes the
 * level XML that tests feed to it. Much of the state involved is static (the animation juggler,
 * the rough ease seed, the cosmetic random source, the resolution index and stage properties), so
 * the constructor prepares part of it and the destructor puts it back. Level text goes from the
 * colour and level helpers through rebuild into the viewer.
 */
#include "support/HudRig.h"

#include <stdexcept>

#include "platform/tween/Ease.h"
#include "platform/tween/Juggler.h"
#include "zintaro/game/settings/AssetsList.h"
#include "zintaro/game/settings/DataAccessor.h"
#include "zintaro/gameplay/board/utils/GameProperties.h"
#include "zintaro/gameplay/view/effects/EffectsManager.h"
#include "zintaro/gameplay/view/effects/particles/ParticleEffectsContainer.h"
#include "zintaro/utils/GameRandom.h"

namespace testsupport {

HudRig::HudRig(int set, const std::string& levels, int index, int width, int height, const std::string& packageDir) {
    if (useSharedRenderer) SharedMedia::renderer();
    // The main juggler is shared by the whole process, so tweens left on it would run on under
    // this rig's clock.
    platform::tween::Juggler::main().purge();
    platform::tween::Ease::setRoughSeed(1);
    // The global keeps a pointer to a member of this rig, so the destructor has to set it to null
    // before the member dies.
    zintaro::utils::GameRandom::setCosmetic(&cosmetic);
    media = std::make_unique<hudview::HudMedia>(set);
    std::string error;
    if (!media->load(packageDir, error)) throw std::runtime_error(error);
    viewer = std::make_unique<hudview::HudViewer>(*media, width, height, &sounds, &vibration);
    if (!levels.empty()) rebuild(levels, index);
}

// The viewer goes before the media it was built on, with the purge in between.
HudRig::~HudRig() {
    viewer.reset();
    platform::tween::Juggler::main().purge();
    media.reset();
    zintaro::utils::GameRandom::setCosmetic(nullptr);
    zintaro::game::settings::AssetsList::resolutionIndex = 1;
    using zintaro::gameplay::board::utils::GameProperties;
    GameProperties::StageDimensions = {0, 0};
    GameProperties::ContentScaleFactor = 1;
    GameProperties::ContentPositionOffset = {};
}

void HudRig::rebuild(const std::string& levels, int index) {
    std::string error;
    if (!viewer->buildLevel("<data><Levels>" + levels + "</Levels></data>", "rig.xml", index, error))
        throw std::runtime_error(error);
}

// Slot 3 gives an element named Color_3 with weight 1. Without a powerup the threshold is dropped,
// whatever its value.
std::string HudRig::colour(int slot, const std::string& powerup, int threshold) {
    const std::string tag = "Color_" + std::to_string(slot);
    std::string inner = "<_nWeight>1</_nWeight>";
    if (!powerup.empty())
        inner += "<_nPowerupType>" + powerup + "</_nPowerupType><_nMeterThreshold>" + std::to_string(threshold) +
                 "</_nMeterThreshold>";
    return "<" + tag + ">" + inner + "</" + tag + ">";
}

std::string HudRig::level(const std::string& layout, const std::string& colours, const std::string& extra) {
    return "<Level><_gLayout>\n" + layout + "\n</_gLayout>" + colours + extra + "</Level>";
}

void HudRig::advanceClock(double seconds, double step) { ViewRig::advanceClock(seconds, step); }

std::vector<std::shared_ptr<platform::particles::ParticleSystem>> HudRig::systemsOf(std::string_view key) {
    auto* particles = viewer->board().effects().particles();
    std::vector<std::shared_ptr<platform::particles::ParticleSystem>> found;
    if (!particles) return found;
    // The configuration of the key, read off a probe that goes at once.
    auto probe = particles->createObstacleBreakEffect(0, 0, key);
    if (!probe) return found;
    // Systems are matched by the address of their configuration object, not by its contents.
    const auto* config = &probe->config();
    particles->releaseSystem(probe.get());
    // The probe is left out by address, so it does not count even if the list still holds it.
    for (const auto& s : particles->activeSystems())
        if (&s->config() == config && s.get() != probe.get()) found.push_back(s);
    return found;
}

}  // namespace testsupport
