// Opening the shell's popups in the running app (booted in process on the
// built package, headless renderer): the coin shop with its four packs, ad
// button, sticker and balance, and the lives popup with its large lives
// display and coins display. "To the first frame" is the opening, the
// animation clock moved on to the end of the pop-in (the popup starts
// transparent) and the frame drawn, texts laid out; "a frame" draws the
// popup at rest again. The end-of-level panel opens the same way over a level
// on screen that has just been won (the level-complete box with its scrim and
// stars) or lost (the level-failed box with its coins display), its box risen,
// scrim and coins display in.
#include <benchmark/benchmark.h>

#include "core/app/Application.h"
#include "core/app/IApplicationView.h"
#include "core/panels/panelManager/IPanelManager.h"
#include "core/panels/panelManager/PanelManager.h"
#include "platform/display/GpuScene.h"
#include "platform/render/Renderer.h"
#include "platform/tween/Juggler.h"
#include "support/NoInstructions.h"
#include "support/ScreenRig.h"
#include "support/ShellRig.h"
#include "zintaro/gameplay/board/goals/Goal.h"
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

// A 6 x 6 board of two colours whose corner group (0, 0) takes the only move.
std::string oneMoveLevel(int scoreGoal) {
    return "<Level><_nMovesAllowed>1</_nMovesAllowed><_gLayout>\n"
           "000111\n000111\n111000\n111000\n000111\n000111\n</_gLayout>"
           "<Color_0><_nWeight>1</_nWeight></Color_0><Color_1><_nWeight>1</_nWeight></Color_1>"
           "<GoalCriteria><_nScore>" + std::to_string(scoreGoal) + "</_nScore></GoalCriteria>"
           "<StarThresholds><ST_1>100</ST_1><ST_2>200</ST_2><ST_3>300</ST_3></StarThresholds></Level>";
}

constexpr double END_BOX_SHOWN_AFTER = 1.3;  // the box has risen (1.1 s), scrim and coins display are in

void openGameEndPanel(benchmark::State& state, bool won) {
    testsupport::NoInstructions quiet;
    {
        const std::string level = oneMoveLevel(won ? 10 : 1000000);
        testsupport::ScreenRig rig(level + level);
        rig.play(9);  // the boot screen has gone
        rig.enter(0, 1);
        const char* name = zintaro::game::settings::PanelNames::GAMEEND_PANEL;
        auto& panels = rig.panels();
        const bool ended = rig.settle() && rig.tapCell(0, 0) == platform::runtime::BoardCells::Answer::Ready &&
                           rig.settle() && rig.state() == "gameplay.GameendState";
        const auto opened = ended ? panels.getPanel(name) : std::nullopt;
        // What the level's end opened the panel with: its goal and reason.
        const platform::data::Value data = opened && !opened->empty() ? opened->front()->data() : platform::data::Value();
        auto* goal = data["goal"].as<zintaro::gameplay::board::goals::Goal>();
        if (!goal || goal->isDone() != won) {
            state.SkipWithError("the level did not end as it should");
        } else {
            platform::render::RenderStats last;
            for (auto _ : state) {
                state.PauseTiming();
                panels.closeByName(name, true);  // the one the level's end opened, then the last one here
                rig.frames(45);                  // its fade-out and disposal
                state.ResumeTiming();
                auto panel = panels.open(name, data);
                platform::tween::Juggler::main().advanceTime(END_BOX_SHOWN_AFTER);
                last = rig.render();
            }
            countFrame(state, last);
        }
    }
}

void BM_OpenGameEndPanelComplete(benchmark::State& state) { openGameEndPanel(state, true); }
void BM_OpenGameEndPanelFailed(benchmark::State& state) { openGameEndPanel(state, false); }

}  // namespace

BENCHMARK(BM_OpenGameEndPanelComplete)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_OpenGameEndPanelFailed)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_OpenGetCoinsPopup)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_DrawGetCoinsPopup)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenGetLivesPopup)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_DrawGetLivesPopup)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
