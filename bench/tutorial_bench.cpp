// The tutorial's instructions: showing one (the bubble built from its layout,
// the text laid out and fitted at up to four widths, the scrim and arrow) and
// taking it down again, for a short one-line text and a three-line one; and a
// frame of level 1 on screen in the booted app (headless renderer: our own
// work only) with its first instruction up (scrim, bubble, bouncing arrow,
// the lifted group) against the same level without it, with the renderer's
// draw calls and quads a frame.
#include <benchmark/benchmark.h>

#include <optional>

#include "FrameCounters.h"

#include "platform/tween/Juggler.h"
#include "support/FueRig.h"
#include "support/NoInstructions.h"
#include "support/ScreenRig.h"
#include "zintaro/gameplay/core/GameplayController.h"
#include "zintaro/gameplay/view/fue/FueInstructionBaseView.h"
#include "zintaro/gameplay/view/fue/FueInstructionViewFactory.h"

namespace {

using zintaro::gameplay::view::fue::FueInstructionViewFactory;

void showInstruction(benchmark::State& state, int id) {
    testsupport::FueRig rig(1);
    for (auto _ : state) {
        auto view = FueInstructionViewFactory::getFueInstruction(id);
        rig.show(view);
        benchmark::DoNotOptimize(view->text().size());
        view->destroy();
        view->removeFromParent(true);
        platform::tween::Juggler::main().purge();
    }
}

// "Aww yeahh." fits on one line; "Great!\nFill up the meter\nwith YELLOW tiles!" takes three.
void BM_ShowInstructionOneLine(benchmark::State& state) { showInstruction(state, 9); }
void BM_ShowInstructionThreeLines(benchmark::State& state) { showInstruction(state, 7); }
BENCHMARK(BM_ShowInstructionOneLine)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShowInstructionThreeLines)->Unit(benchmark::kMicrosecond);

void levelOneFrames(benchmark::State& state, bool instructionUp) {
    std::optional<testsupport::NoInstructions> quiet;
    if (!instructionUp) quiet.emplace();
    {
        testsupport::ScreenRig rig;  // the package's levels
        rig.play(9);                 // the boot screen has gone
        rig.enter(0, 1);
        rig.play(2);  // the fade-in, the bubble's pop-in, the scrim's fade
        bench::FrameCounters counters;
        for (auto _ : state) {
            rig.frames(1);  // the arrow's bounce and the HUD's animations
            rig.tick(1);
            counters.add(rig.render());
        }
        counters.report(state);
    }
}

void BM_LevelOneFrameWithItsFirstInstruction(benchmark::State& state) { levelOneFrames(state, true); }
void BM_LevelOneFrameWithoutInstructions(benchmark::State& state) { levelOneFrames(state, false); }
BENCHMARK(BM_LevelOneFrameWithItsFirstInstruction)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LevelOneFrameWithoutInstructions)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
