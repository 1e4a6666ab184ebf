/*
 * Builds board levels in a viewer for tests, with repeatable randomness and hand-driven animation.
 * Renderer and media are shared by all rigs, while the viewer and recorders belong to one. Each
 * rig purges the main juggler at both ends, so animations do not carry over to the next. Since
 * that juggler and the cosmetic random source are global, rigs should not overlap.
 */
#include "support/ViewRig.h"

#include <stdexcept>

#include "core/assets/AssetsModule.h"
#include "core/assets/textureManager/TextureManager.h"
#include "platform/render/Renderer.h"
#include "platform/tween/Juggler.h"
#include "platform/tween/Ease.h"
#include "zintaro/utils/GameRandom.h"

namespace testsupport {

platform::render::Renderer& SharedMedia::renderer() {
    // Released from its owner and never deleted, so it outlives other statics that may still use
    // it at exit.
    static auto* r = platform::render::Renderer::createHeadless().release();
    return *r;
}

boardview::Media& SharedMedia::media() {
    static boardview::Media* m = [] {
        renderer();
        auto* media = new boardview::Media;
        std::string error;
        // A throw leaves the static unset, so the next call tries the load again.
        if (!media->load(ZINTARO_PACKAGE_DIR, error)) throw std::runtime_error(error);
        return media;
    }();
    return *m;
}

ViewRig::ViewRig(const std::string& levels, int index, int width, int height, bool backdrop) {
    platform::tween::Juggler::main().purge();
    platform::tween::Ease::setRoughSeed(1);
    zintaro::utils::GameRandom::setCosmetic(&cosmetic);
    viewer = std::make_unique<boardview::BoardViewer>(SharedMedia::media(), width, height, &sounds, &vibration, backdrop);
    rebuild(levels, index);
}

void ViewRig::rebuild(const std::string& levels, int index) {
    std::string error;
    if (!viewer->buildLevel("<data><Levels>" + levels + "</Levels></data>", "rig.xml", index, error))
        throw std::runtime_error(error);
}

ViewRig::~ViewRig() {
    // The viewer was given pointers to the sound and vibration recorders, and goes before the
    // purge and before the cosmetic source is unhooked.
    viewer.reset();
    platform::tween::Juggler::main().purge();
    zintaro::utils::GameRandom::setCosmetic(nullptr);
}

std::string ViewRig::level(const std::string& layout, int slots, const std::string& extra) {
    std::string colors;
    // Two slots give Color_0 and Color_1.
    for (int i = 0; i < slots; ++i)
        colors += "<Color_" + std::to_string(i) + "><_nWeight>1</_nWeight></Color_" + std::to_string(i) + ">";
    return "<Level><_gLayout>\n" + layout + "\n</_gLayout>" + colors + extra + "</Level>";
}

core::assets::textureManager::ITextureManager* SharedMedia::textures() { return media().assets().textures().get(); }

void ViewRig::advanceClock(double seconds, double step) {
    // The small tolerance absorbs rounding: sixty steps of 1/60 may add up to just under 1, which
    // would otherwise cost a sixty-first step.
    for (double t = 0; t < seconds - 1e-9; t += step) platform::tween::Juggler::main().advanceTime(step);
}

void ViewRig::render() { viewer->render(SharedMedia::renderer()); }

}  // namespace testsupport
