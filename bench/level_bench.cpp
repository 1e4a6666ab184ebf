// A level on screen in the booted app (headless renderer: our own work only):
// one logic tick of the level (board, timers, effects) and one render pass of
// the whole screen (board, two powerup meters, goals box, score meter, HUD,
// effects), with the renderer's draw calls and quads a frame. At rest, and
// while the board plays a move (a tap whenever it comes to rest).
#include <benchmark/benchmark.h>

#include "FrameCounters.h"

#include "support/NoInstructions.h"
#include "support/ScreenRig.h"
#include "zintaro/gameplay/board/Board.h"
#include "zintaro/gameplay/core/GameplayController.h"

namespace {

const std::string LEVEL =
    "<Level><_nMovesAllowed>-1</_nMovesAllowed><_gLayout>\n........\n........\n........\n........\n........\n........\n"
    "........\n........\n</_gLayout>"
    "<Color_0><_nWeight>1</_nWeight><_nPowerupType>Col</_nPowerupType><_nMeterThreshold>12</_nMeterThreshold></Color_0>"
    "<Color_1><_nWeight>1</_nWeight><_nPowerupType>Row</_nPowerupType><_nMeterThreshold>12</_nMeterThreshold></Color_1>"
    "<Color_2><_nWeight>1</_nWeight></Color_2><Color_3><_nWeight>1</_nWeight></Color_3>"
    "<GoalCriteria><_nScore>100000000</_nScore></GoalCriteria>"
    "<StarThresholds><ST_1>1000</ST_1><ST_2>2000</ST_2><ST_3>5000</ST_3></StarThresholds></Level>";

void levelFrames(benchmark::State& state, bool playing) {
    // The first level's tutorial stays out: its scrim would take the taps.
    testsupport::NoInstructions quiet;
    testsupport::ScreenRig rig(LEVEL);
    rig.play(9);  // the boot screen has gone
    rig.enter(0);
    rig.play(1.5);
    auto* board = rig.gameplay().board();
    int col = 0;
    bench::FrameCounters counters;
    for (auto _ : state) {
        if (playing && board->isMoveOver()) {
            rig.tapCell(col, 7);
            col = (col + 1) % 8;
        }
        rig.tick(1);
        counters.add(rig.render());
    }
    counters.report(state);
}

void BM_LevelFrameAtRest(benchmark::State& state) { levelFrames(state, false); }
void BM_LevelFramePlaying(benchmark::State& state) { levelFrames(state, true); }
BENCHMARK(BM_LevelFrameAtRest)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LevelFramePlaying)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
