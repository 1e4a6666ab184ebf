// Cost of one durable write to the local store (WAL, synchronous=FULL): the
// game writes its whole saved data at once on every change.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/log/Log.h"
#include "platform/store/SqliteStore.h"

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

}  // namespace

BENCHMARK_MAIN();
