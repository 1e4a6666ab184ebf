// Opening the level-select screen in the running app (booted in process on
// the built package, headless renderer): the panel with its paged grid of
// every level of the catalogue, displays, particles and header. The shipped
// catalogue (132 levels on 6 pages) as a new player sees it, and a catalogue
// of 132 small levels with the first 60 won (stars on the tiles, the grid
// opening on page 3); with or without its first frame drawn.
#include <benchmark/benchmark.h>

#include "core/app/Application.h"
#include "core/app/IApplicationView.h"
#include "core/panels/panelManager/IPanelManager.h"
#include "platform/display/GpuScene.h"
#include "support/ShellRig.h"
#include "zintaro/game/fsm/states/LevelSelectState.h"
#include "zintaro/game/settings/DataAccessor.h"
#include "zintaro/game/settings/PanelNames.h"

namespace {

void BM_OpenLevelSelect(benchmark::State& state) {
    testsupport::ShellRig rig;
    if (!rig.booted()) {
        state.SkipWithError("the app did not boot");
        return;
    }
    if (state.range(0) > 0) {
        std::map<int, double> won;
        for (int i = 0; i < 60; ++i) won[i] = 150;
        rig.useCatalogue(int(state.range(0)), won);
    }
    const auto levels = zintaro::game::settings::DataAccessor::instance().levelSystem()->levels().size();
    const bool draw = state.range(1) != 0;
    auto* scene = core::app::Application::view()->scene();
    auto& panels = rig.panels();
    for (auto _ : state) {
        auto panel = panels.open(zintaro::game::settings::PanelNames::LEVELS_PANEL);
        benchmark::DoNotOptimize(panel.get());
        // Its first frame: the texts are laid out and every quad drawn.
        if (draw) scene->render(nullptr);
        state.PauseTiming();
        panels.close(panel.get());
        panel.reset();
        rig.run(600);  // the fade-out and the disposal
        state.ResumeTiming();
    }
    state.counters["levels"] = double(levels);
}

}  // namespace

// levels 0: the shipped catalogue, 132: the one with 60 levels won; draw 1: with the first frame drawn.
BENCHMARK(BM_OpenLevelSelect)
    ->ArgNames({"levels", "draw"})
    ->ArgsProduct({{0, 132}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);

BENCHMARK_MAIN();
