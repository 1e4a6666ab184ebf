// Cost of one durable write to the local store (WAL, synchronous=FULL): the
// game writes its whole saved data at once on every change; and of opening a
// damaged store file, which gives back the rows it still holds.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/log/Log.h"
#include "platform/store/SqliteStore.h"
#include "support/SqliteFile.h"
#include "support/TempDir.h"

namespace {

std::filesystem::path makeTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zintaro-bench-XXXXXX").string();
    return mkdtemp(pattern.data()) ? std::filesystem::path(pattern) : std::filesystem::path();
}

void BM_StorePutJson(benchmark::State& state) {
    platform::log::setMinimumLevel(platform::log::Level::Warning);
    auto dir = makeTempDir();
    {
        platform::store::SqliteStore store(dir, "zintaroSO");
        std::string json = "{\"data\":\"" + std::string(static_cast<size_t>(state.range(0)), 'x') + "\"}";
        char counter = 0;
        // Each write differs from the last: SQLite skips rewriting an unchanged row.
        for (auto _ : state) {
            json[10] = static_cast<char>('a' + (counter++ % 26));
            benchmark::DoNotOptimize(store.putJson("dataAccessor", json));
        }
        state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(json.size()));
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StorePutJson)->Arg(256)->Arg(4096)->Arg(65536)->Unit(benchmark::kMicrosecond);

void BM_StoreGet(benchmark::State& state) {
    platform::log::setMinimumLevel(platform::log::Level::Warning);
    auto dir = makeTempDir();
    {
        platform::store::SqliteStore store(dir, "zintaroSO");
        store.putJson("dataAccessor", std::string(4096, 'x'));
        for (auto _ : state) benchmark::DoNotOptimize(store.get("dataAccessor"));
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StoreGet)->Unit(benchmark::kMicrosecond);

// Opening a store file with one table page spoiled in the middle: the rows it
// still gives are read, written to a fresh store and the file moved aside.
// Argument: rows in the file (high scores plus the saved record).
void BM_OpenDamagedStore(benchmark::State& state) {
    platform::log::setMinimumLevel(platform::log::Level::Error);
    auto dir = makeTempDir();
    const auto file = dir / platform::store::SqliteStore::fileNameFor("zintaroSO");
    {
        platform::store::SqliteStore store(dir, "zintaroSO");
        for (int64_t i = 0; i < state.range(0); ++i) store.putReal("highScore_level" + std::to_string(i), double(1000 + i));
        store.putJson("dataAccessor", std::string(3000, 'x'));
    }
    testsupport::overwritePage(file, testsupport::middlePage(testsupport::sqlitePages(file), "entries", "leaf"));
    const std::string damaged = testsupport::readFile(file);
    const auto work = dir / "open";
    size_t saved = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(work);
        std::filesystem::create_directories(work);
        { std::ofstream(work / file.filename(), std::ios::binary) << damaged; }
        state.ResumeTiming();
        platform::store::SqliteStore store(work, "zintaroSO");
        saved = store.recovery() ? store.recovery()->saved : 0;
    }
    state.counters["rows_saved"] = double(saved);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_OpenDamagedStore)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
