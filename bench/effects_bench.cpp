// Costs of a frame of the board on screen: a full 9 x 9 level with its
// placemat, tiles and glass and 20 particle bursts kept running (a new burst
// for each that ends), through the headless renderer (our own work: the
// logic tick, the animation clock, the render pass, the scene walk and the
// batching) and through GL on the offscreen driver (wall time includes Mesa's
// software rasteriser); and one particle system of 512 particles. Draw calls
// and quads per frame come from the renderer's counters.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <memory>
#include <string>

#include "FrameCounters.h"

#include "platform/particles/ParticlePool.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/GLWindow.h"
#include "platform/scene/Stage.h"
#include "platform/tween/Juggler.h"
#include "zintaro-boardview/BoardViewer.h"
#include "zintaro/gameplay/view/effects/EffectsManager.h"
#include "zintaro/gameplay/view/effects/particles/ParticleEffectsContainer.h"
#include "zintaro/gameplay/view/effects/particles/ParticleOptions.h"

namespace {

std::string fullBoard() {
    std::string layout;
    for (int r = 0; r < 9; ++r) layout += std::string("\n") + (r % 2 ? "112233001" : "001122330");
    return "<data><Levels><Level><_gLayout>" + layout +
           "\n</_gLayout><_gGlassSpaces>\nsSsSsSsSs\nSsSsSsSsS\n</_gGlassSpaces>"
           "<Color_0><_nWeight>1</_nWeight></Color_0><Color_1><_nWeight>1</_nWeight></Color_1>"
           "<Color_2><_nWeight>1</_nWeight></Color_2><Color_3><_nWeight>1</_nWeight></Color_3></Level></Levels></data>";
}

// Keeps `count` bursts running: starts one for every burst that has ended.
void keepBursts(zintaro::gameplay::view::effects::EffectsManager& m, size_t count, int& next) {
    static const char* COLOURS[] = {"green", "blue", "yellow", "purple", "red"};
    auto* c = m.particles();
    while (c->activeSystems().size() < count) {
        const int i = next++;
        c->createTileBreakEffect(m.cellCenterX(i % 9), m.cellCenterY((i / 9) % 9), COLOURS[i % 5]);
    }
}

void boardFrames(benchmark::State& state, bool gl) {
    std::unique_ptr<platform::runtime::GLWindow> window;
    if (gl) {
        platform::runtime::GLWindow::Config config;
        config.width = 480;
        config.height = 740;
        config.hidden = true;
        config.vsync = false;
        std::string error;
        window = platform::runtime::GLWindow::open(config, &error);
        if (!window) {
            state.SkipWithError(("no GL context: " + error).c_str());
            return;
        }
    }
    auto renderer = gl ? platform::render::Renderer::createGL() : platform::render::Renderer::createHeadless();
    std::string error;
    {
        boardview::Media media;
        if (!media.load(ZINTARO_PACKAGE_DIR, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        boardview::BoardViewer viewer(media, 480, 740);
        if (!viewer.buildLevel(fullBoard(), "bench.xml", 0, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        viewer.settle();
        const size_t bursts = size_t(state.range(0));
        int next = 0;
        bench::FrameCounters counters;
        for (auto _ : state) {
            keepBursts(viewer.effects(), bursts, next);
            viewer.frame();
            viewer.render(*renderer);
            if (gl) glFinish();
            counters.add(renderer->frameStats());
        }
        counters.report(state);
        state.counters["bursts"] = double(bursts);
    }
    platform::tween::Juggler::main().purge();
}

void BM_Board9x9FrameHeadless(benchmark::State& state) { boardFrames(state, false); }
void BM_Board9x9FrameGL(benchmark::State& state) { boardFrames(state, true); }
BENCHMARK(BM_Board9x9FrameHeadless)->Arg(0)->Arg(20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Board9x9FrameGL)->Arg(0)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime();

// One endless system held at 512 live particles: a frame's simulation and its quads.
void BM_ParticleSystem512(benchmark::State& state) {
    auto renderer = platform::render::Renderer::createHeadless();
    std::string error;
    boardview::Media media;
    if (!media.load(ZINTARO_PACKAGE_DIR, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    zintaro::gameplay::view::effects::particles::ParticleOptions options(&media.context());
    options.initialize();
    auto base = options.getParticleOptions("black-hole-prediction");
    auto config = std::make_shared<platform::particles::ParticleConfig>(*base);
    config->maxParticles = 512;
    config->particleLifeSpan = 2;
    platform::tween::Juggler clock;
    platform::scene::Stage stage(480, 740, 0);
    stage.setViewPort(480, 740);
    auto system = std::make_shared<platform::particles::ParticleSystem>(config, &clock);
    system->setEmitterPosition(240, 370);
    stage.addChild(system);
    system->start();
    for (int i = 0; i < 180; ++i) clock.advanceTime(1.0 / 60);
    bench::FrameCounters counters;
    for (auto _ : state) {
        clock.advanceTime(1.0 / 60);
        renderer->renderStage(stage);
        counters.add(renderer->frameStats());
    }
    state.counters["particles"] = system->numParticles();
    counters.report(state);
    stage.dispose();
}
BENCHMARK(BM_ParticleSystem512)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
