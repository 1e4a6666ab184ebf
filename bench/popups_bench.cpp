// Opening the shell's popups in the running app (booted in process on the
// built package, headless renderer): the coin shop with its four packs, ad
// button, sticker and balance, and the lives popup with its large lives
// display and coins display. "To the first frame" is the opening, the
// animation clock moved on to the end of the pop-in (the popup starts
// transparent) and the frame drawn, texts laid out; "a frame" draws the
// popup at rest again.
#include <benchmark/benchmark.h>

#include "core/app/Application.h"
#include "core/app/IApplicationView.h"
#include "core/panels/panelManager/IPanelManager.h"
#include "platform/display/GpuScene.h"
#include "platform/render/Renderer.h"
#include "platform/tween/Juggler.h"
#include "support/ShellRig.h"
#include "zintaro/game/settings/PanelNames.h"

namespace {

constexpr double SHOWN_AFTER = 0.6;  // the 0.5 s fade and the 0.3 s pop-in are over

void countFrame(benchmark::State& state, const platform::render::RenderStats& stats) {
    state.counters["drawCalls"] = double(stats.drawCalls);
    state.counters["quads"] = double(stats.quads);
}

void openToFirstFrame(benchmark::State& state, const char* name) {
    testsupport::ShellRig rig;
    if (!rig.booted()) {
        state.SkipWithError("the app did not boot");
        return;
    }
    auto* scene = core::app::Application::view()->scene();
    auto& stats = scene->renderer()->context().stats();
    auto& panels = rig.panels();
    platform::render::RenderStats last;
    for (auto _ : state) {
        auto panel = panels.open(name);
        platform::tween::Juggler::main().advanceTime(SHOWN_AFTER);
        stats = {};
        scene->render(nullptr);
        state.PauseTiming();
        last = stats;
        panels.closeByName(name, true);
        panel.reset();
        rig.run(700);  // the fade-out and the disposal
        state.ResumeTiming();
    }
    countFrame(state, last);
}

void drawAtRest(benchmark::State& state, const char* name) {
    testsupport::ShellRig rig;
    if (!rig.booted()) {
        state.SkipWithError("the app did not boot");
        return;
    }
    auto* scene = core::app::Application::view()->scene();
    auto& stats = scene->renderer()->context().stats();
    rig.panels().open(name);
    rig.run(700);
    for (auto _ : state) {
        stats = {};
        scene->render(nullptr);
    }
    countFrame(state, stats);
}

void BM_OpenGetCoinsPopup(benchmark::State& state) {
    openToFirstFrame(state, zintaro::game::settings::PanelNames::GET_COINS_POPUP);
}
void BM_DrawGetCoinsPopup(benchmark::State& state) {
    drawAtRest(state, zintaro::game::settings::PanelNames::GET_COINS_POPUP);
}
void BM_OpenGetLivesPopup(benchmark::State& state) {
    openToFirstFrame(state, zintaro::game::settings::PanelNames::GET_LIVES_POPUP);
}
void BM_DrawGetLivesPopup(benchmark::State& state) {
    drawAtRest(state, zintaro::game::settings::PanelNames::GET_LIVES_POPUP);
}

}  // namespace

BENCHMARK(BM_OpenGetCoinsPopup)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_DrawGetCoinsPopup)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenGetLivesPopup)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_DrawGetLivesPopup)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
