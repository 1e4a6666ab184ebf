// Per-frame cost of the level's HUD (headless renderer: our own work only): a
// 6 x 6 level with two powerup meters whose counts change every 12 frames, so
// both fills, glows and sparkles animate without a pause, against the same
// screen with the meters at rest. A frame is one step of the animation clock
// and the render pass of the whole screen (board, meters, goals box, score
// meter, HUD layer, effects). Also the fill-position step alone, which finds
// the sparkle spot from the guide, at both texture sets.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/render/Renderer.h"
#include "platform/tween/Juggler.h"
#include "support/HudRig.h"
#include "zintaro/game/settings/levels/LevelParams.h"
#include "zintaro/gameplay/board/Board.h"
#include "zintaro/gameplay/board/events/GameEvent.h"
#include "zintaro/gameplay/board/powerups/PowerupManager.h"
#include "zintaro/gameplay/view/powerups/PowerupMeter.h"
#include "zintaro/gameplay/view/powerups/PowerupMetersView.h"

namespace {

using testsupport::HudRig;
using GameEvent = ::zintaro::gameplay::board::events::GameEvent;
constexpr double FRAME = 1.0 / 60;

std::string level() {
    return HudRig::level("012012\n120120\n201201\n012012\n120120\n201201",
                         HudRig::colour(0, "Col", 20) + HudRig::colour(1, "Row", 16) + HudRig::colour(2),
                         "<_nMovesAllowed>20</_nMovesAllowed><GoalCriteria><_nScore>500</_nScore></GoalCriteria>"
                         "<StarThresholds><ST_1>100</ST_1><ST_2>300</ST_2><ST_3>500</ST_3></StarThresholds>");
}

void setCounts(HudRig& rig, int a, int b) {
    auto& board = rig.v().board().board();
    auto& counts = board.levelData()->powerupData().numTilesOfColorIDCleared();
    counts[0] = a;
    counts[1] = b;
    board.powerupManager().dispatchEventWith(GameEvent::TILES_STATUS_UPDATE);
}

void hudFrames(benchmark::State& state, bool animate) {
    const int set = int(state.range(0));
    HudRig rig(set, level(), 0, 480 * set, 740 * set);
    auto& renderer = testsupport::SharedMedia::renderer();
    auto& clock = platform::tween::Juggler::main();
    int frame = 0;
    for (auto _ : state) {
        if (animate && frame % 12 == 0) {
            // Up and down the bars: the fills ease, the glows flash or pulse, the sparkles follow the edge.
            const int step = (frame / 12) % 8;
            setCounts(rig, 2 + step * 2, step < 4 ? 4 + step * 3 : 20 - step);
        }
        clock.advanceTime(FRAME);
        rig.v().board().render(renderer);
        ++frame;
    }
    state.counters["quads"] = double(renderer.frameStats().quads);
    state.counters["drawCalls"] = double(renderer.frameStats().drawCalls);
}

void BM_HudFrameTwoMetersAnimating(benchmark::State& state) { hudFrames(state, true); }
void BM_HudFrameMetersAtRest(benchmark::State& state) { hudFrames(state, false); }
BENCHMARK(BM_HudFrameTwoMetersAnimating)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HudFrameMetersAtRest)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The position step of one meter, the work of each frame of its fill tween.
void BM_MeterFillStep(benchmark::State& state) {
    const int set = int(state.range(0));
    HudRig rig(set, level(), 0, 480 * set, 740 * set);
    auto* meter = rig.v().meters().powerupMeters()[0].get();
    double p = 0;
    for (auto _ : state) {
        p += 0.013;
        if (p > 1) p -= 1;
        benchmark::DoNotOptimize(meter->sparkleSpot(p));
        meter->showTileClearPrediction(int(p * 10));
    }
}
BENCHMARK(BM_MeterFillStep)->Arg(1)->Arg(2);

}  // namespace

BENCHMARK_MAIN();
