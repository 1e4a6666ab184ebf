// Autoplay games per second as the level rating plays them (the tutorial, the
// goal strategy, each game built from its seed), on the shipped level file:
// one level per zone, and every level once. These figures size the CI rating.
#include <benchmark/benchmark.h>

#include <string>

#include "zintaro-levels/LevelKit.h"
#include "zintaro-levels/Rate.h"

namespace {

const levels::LevelFileView& shipped() {
    static const levels::LevelFileView file =
        levels::LevelFileView::read(std::string(ZINTARO_PACKAGE_DIR) + "/assets/config/levels.xml");
    return file;
}

// One game per iteration, a new seed each time.
void BM_RateGame(benchmark::State& state) {
    const int number = int(state.range(0));
    const auto& file = shipped();
    if (!file.ok() || number > file.count()) {
        state.SkipWithError("the shipped level file lacks the level");
        return;
    }
    unsigned long long seed = 0;
    int moves = 0;
    for (auto _ : state) {
        const auto r = levels::playGame(file.level(number), number, seed++, boardsim::Player::Strategy::Goal);
        moves += r.movesUsed;
    }
    state.counters["games/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["moves/game"] = double(moves) / double(state.iterations());
}
// A level of each zone: 5, 20, 50, 100 and the hardcore 125.
BENCHMARK(BM_RateGame)->Arg(5)->Arg(20)->Arg(50)->Arg(100)->Arg(125)->Unit(benchmark::kMillisecond);

// Every level of the file once per iteration: the cost of one seed of a full rating.
void BM_RateEveryLevelOnce(benchmark::State& state) {
    const auto& file = shipped();
    if (!file.ok()) {
        state.SkipWithError(file.error.c_str());
        return;
    }
    unsigned long long seed = 0;
    for (auto _ : state) {
        for (int n = 1; n <= file.count(); ++n) benchmark::DoNotOptimize(levels::playGame(file.level(n), n, seed, boardsim::Player::Strategy::Goal).won);
        ++seed;
    }
    state.counters["games/s"] = benchmark::Counter(double(state.iterations()) * file.count(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RateEveryLevelOnce)->Unit(benchmark::kSecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
