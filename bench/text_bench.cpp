// Lays out and draws system-font text with auto-scale, as a text field does on
// every change of its text: a long word shrunk until it fits whole, a sentence
// wrapped into a short box, accented capitals fitted by their ink.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/scene/FontRegistry.h"
#include "platform/scene/TextRasterizer.h"

using namespace platform::scene;

namespace {

struct Sample {
    const char* text;
    int width, height;
    float size;
};

const Sample SAMPLES[] = {
    {"Congratulations", 100, 60, 30},
    {"Congratulations! You unlocked fancy new levels!", 120, 30, 24},
    {"\xC3\x89\xC3\x82\xC3\x85 \xC3\x87", 100, 24, 30},
};

void BM_AutoScaledText(benchmark::State& state) {
    const Sample& s = SAMPLES[state.range(0)];
    TextRasterizer::Request r;
    r.text = TextRasterizer::decodeUtf8(s.text);
    r.fontPath = std::string(FontRegistry::COMFORTAA_BOLD);
    r.sizePx = s.size;
    r.boxWidth = s.width;
    r.boxHeight = s.height;
    r.autoScale = true;
    for (auto _ : state) benchmark::DoNotOptimize(TextRasterizer::draw(r));
    state.SetLabel(s.text);
}
BENCHMARK(BM_AutoScaledText)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
