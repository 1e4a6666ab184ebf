#pragma once
// The renderer's draw calls and quads summed over a benchmark's frames and
// reported a frame.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "platform/render/RenderStats.h"

namespace bench {

struct FrameCounters {
    int64_t drawCalls = 0, quads = 0, frames = 0;

    void add(const platform::render::RenderStats& stats) {
        drawCalls += stats.drawCalls;
        quads += stats.quads;
        ++frames;
    }
    void report(benchmark::State& state) const {
        state.counters["drawCalls/frame"] = frames ? double(drawCalls) / double(frames) : 0;
        state.counters["quads/frame"] = frames ? double(quads) / double(frames) : 0;
    }
};

}  // namespace bench
