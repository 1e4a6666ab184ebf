// Levels played and left one after another in the running app (booted in
// process on the built package, drawn on the offscreen GL context), with the
// resident memory of the process after each: memory that a level keeps when
// it is left shows as a figure that grows level after level. Each of the
// package's first 20 levels is entered as the game state enters it, its goal
// banner closed, a dozen taps given to the board whenever it takes one, played
// on for a few seconds and left, the way back to the level select; every
// fourth frame is drawn. Prints "level=K rssMB=M" after each; the counters
// give the first and last level's figure and the spread of all of them over
// the first.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "platform/runtime/GLWindow.h"
#include "platform/runtime/Heap.h"
#include "support/NoInstructions.h"
#include "support/ScreenRig.h"

namespace {

constexpr int LEVELS = 20;

// Frames of the loop for that long, every fourth one drawn and swapped, as
// the main loop does (the software driver keeps every frame it was given
// until a swap hands it over).
void playFor(testsupport::ScreenRig& rig, platform::runtime::GLWindow& window, double seconds, int& frame) {
    const double step = double(testsupport::BootRig::FRAME_MS) / 1000.0;
    for (double t = 0; t < seconds; t += step) {
        rig.play(step);
        if (++frame % 4 == 0) {
            rig.render();
            window.swap();
        }
    }
}

void BM_PlayAndLeaveLevels(benchmark::State& state) {
    const int width = int(state.range(0)), height = int(state.range(1));
    auto window = platform::runtime::GLWindow::open({width, height, false, true, false});
    if (!window) {
        state.SkipWithError("no GL context");
        return;
    }
    // The first levels' instructions stay out: their scrim would take the taps.
    testsupport::NoInstructions quiet;
    for (auto _ : state) {
        testsupport::ScreenRig rig({}, width, height, ZINTARO_PACKAGE_DIR, true);
        int frame = 0;
        playFor(rig, *window, 9, frame);  // the boot screen has gone
        double first = 0, last = 0, lowest = 0, highest = 0;
        for (int level = 0; level < LEVELS; ++level) {
            rig.enter(level);
            playFor(rig, *window, 4, frame);
            rig.touch(platform::scene::TouchPhase::Began, float(width) / 2, float(height) / 2);  // the goal banner
            rig.touch(platform::scene::TouchPhase::Ended, float(width) / 2, float(height) / 2);
            for (int tap = 0; tap < 12 && rig.inLevel(); ++tap) {
                for (int wait = 0; wait < 600 && rig.inLevel(); ++wait) {
                    if (rig.tapCell(tap % 7, 2 + (tap * 3) % 5) == platform::runtime::BoardCells::Answer::Ready) break;
                    playFor(rig, *window, 0.1, frame);
                }
                playFor(rig, *window, 0.5, frame);
            }
            playFor(rig, *window, 3, frame);
            rig.leave();
            playFor(rig, *window, 2, frame);  // the level's panels close and its objects are freed
            last = platform::runtime::Heap::residentMegabytes();
            if (level == 0) first = lowest = highest = last;
            lowest = std::min(lowest, last);
            highest = std::max(highest, last);
            std::printf("level=%d rssMB=%.0f\n", level + 1, last);
            std::fflush(stdout);
        }
        state.counters["first_level_rss_mb"] = first;
        state.counters["last_level_rss_mb"] = last;
        state.counters["spread_percent"] = first > 0 ? (highest - lowest) / first * 100 : 0;
    }
}

}  // namespace

BENCHMARK(BM_PlayAndLeaveLevels)
    ->ArgNames({"width", "height"})
    ->Args({480, 740})
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

BENCHMARK_MAIN();
