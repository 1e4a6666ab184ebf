// Cost of one save request (the whole global game data rebuilt, encoded as
// JSON and written durably) and of the start-up restore, with a catalogue of
// 150 levels of which 100 are scored.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "core/storage/StorageManagerLocalStore.h"
#include "platform/log/Log.h"
#include "zintaro/game/settings/DataAccessor.h"

namespace {
using zintaro::game::settings::DataAccessor;

// Times saving and restoring through the DataAccessor singleton, set up by startGameData over a
// store in a new temporary directory. Each benchmark resets the singleton while the store it
// points to is still alive, lets the store go at the end of the inner block, and only then removes
// the directory. An empty path is returned if mkdtemp fails.
std::filesystem::path makeTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zintaro-bench-XXXXXX").string();
    return mkdtemp(pattern.data()) ? std::filesystem::path(pattern) : std::filesystem::path();
}

std::string levelFile(int count) {
    std::string levels;
    for (int i = 0; i < count; ++i)
        levels += "<Level><Color_0><_nWeight>1</_nWeight></Color_0><Color_1><_nWeight>1</_nWeight></Color_1>"
                  "<_gLayout type=\"GridArray\">\n\t...\n</_gLayout>"
                  "<StarThresholds><ST_1>1000</ST_1><ST_2>3000</ST_2><ST_3>6000</ST_3></StarThresholds></Level>";
    return "<data><Levels>" + levels + "</Levels></data>";
}

// Dropping the old instance first makes each call a full start, so a reference from an earlier
// call must not be used afterwards. The store is set before the levels are read.
DataAccessor& startGameData(core::storage::IStorageManager& store) {
    DataAccessor::resetInstance();
    DataAccessor& data = DataAccessor::instance();
    data.initialize(DataAccessor::Services{&store, nullptr, {}});
    data.levelSystem()->setStorageManager(&store);
    data.levelSystem()->initializeFromXml(levelFile(150), "levels.xml");
    return data;
}

void BM_GameDataSave(benchmark::State& state) {
    platform::log::setMinimumLevel(platform::log::Level::Warning);
    auto dir = makeTempDir();
    {
        core::storage::StorageManagerLocalStore store("zintaroSO", "/", dir);
        DataAccessor& data = startGameData(store);
        for (int i = 0; i < 100; ++i) store.saveData("highScore_level" + std::to_string(i), 1000.0 + i);
        // The levels are read again because the scores were stored after startGameData had first
        // read them.
        data.levelSystem()->initializeFromXml(levelFile(150), "levels.xml");
        int coins = 0;
        for (auto _ : state) {
            // A new coin count in each pass means no two saves hold the same data.
            data.playerData()->setNumCurrency(++coins);
            benchmark::DoNotOptimize(data.save());
        }
        DataAccessor::resetInstance();
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_GameDataSave)->Unit(benchmark::kMicrosecond);

void BM_GameDataStartUp(benchmark::State& state) {
    platform::log::setMinimumLevel(platform::log::Level::Warning);
    auto dir = makeTempDir();
    {
        core::storage::StorageManagerLocalStore store("zintaroSO", "/", dir);
        for (int i = 0; i < 100; ++i) store.saveData("highScore_level" + std::to_string(i), 1000.0 + i);
        // Saves once before timing, so that each timed start has saved data to restore.
        startGameData(store).save();
        // Building the XML text of 150 levels happens inside startGameData, so it is timed too.
        for (auto _ : state) benchmark::DoNotOptimize(&startGameData(store));
        DataAccessor::resetInstance();
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_GameDataStartUp)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
