// The analytics facade on the caller's turn (the work it leaves for the
// background worker is not counted): a page view and a purchase with the
// mobile converter on; the budget is 20 µs a call. And how many events a
// second are built and stored: in memory, and on disk (a synced file each).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>

#include "core/analytic/IAnalyticManager.h"
#include "platform/log/Log.h"
#include "platform/native/Standins.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/LoopQueue.h"
#include "tavrin/AnalyticManager.h"
#include "tavrin/analytics/AnalyticConfiguration.h"
#include "tavrin/analytics/sdk/Events.h"
#include "tavrin/analytics/sdk/impl/filesystem/DeviceFileSystem.h"

namespace {

namespace sdk = tavrin::analytics::sdk;
namespace model = tavrin::analytics::sdk::impl::model;
using platform::data::Value;

// A started SDK over a temporary data folder on a loop nobody turns, so
// nothing is sent while it is measured.
class Stack {
public:
    explicit Stack(bool onDisk) {
        platform::log::setMinimumLevel(platform::log::Level::Error);
        std::string pattern = (std::filesystem::temp_directory_path() / "zintaro-bench-XXXXXX").string();
        _dir = mkdtemp(pattern.data()) ? pattern : std::string();
        platform::runtime::LoopQueue::setMain(&_loop);
        platform::native::Standins::install(&_hub);
        sdk::impl::filesystem::DeviceFileSystem::setApplicationStorageDirectory(_dir);
        auto session = std::make_shared<const sdk::SessionInfo>("1.14.1", "app", "host", std::string("session"));
        auto settings = sdk::Settings::Default();
        settings->setUsePersistentStorage(onDisk);
        auto ta = std::make_shared<const tavrin::analytics::TAInfo>(session, "http://127.0.0.1:9/",
                                                                    &sdk::ValidationOptions::Silent(), settings, Value(),
                                                                    model::InputState::Mouse());
        auto conf = std::make_shared<tavrin::analytics::AnalyticConfiguration>(
            false, nullptr, false, nullptr, false, ta, true, std::make_shared<const tavrin::analytics::GAMInfo>("UA-10000000-1"));
        _manager.initialize(conf);
    }
    ~Stack() {
        sdk::Events::reset();
        platform::native::Standins::install(nullptr);
        sdk::impl::filesystem::DeviceFileSystem::setApplicationStorageDirectory({});
        platform::runtime::LoopQueue::setMain(nullptr);
        platform::log::setMinimumLevel(platform::log::Level::Debug);
        std::error_code ec;
        std::filesystem::remove_all(_dir, ec);
    }
    core::analytic::IAnalyticManager& facade() { return _manager; }
    // Builds and stores what was dispatched.
    void runPending() { sdk::Events::track().dispatcher()->runPending(); }
    // Empties the queue (and its files).
    void drain() {
        auto& q = *sdk::Events::track().importantQueue();
        while (q.count() > 0) q.removeAt(q.count() - 1);
    }

private:
    std::string _dir;
    platform::runtime::ManualClock _clock;
    platform::runtime::LoopQueue _loop{&_clock};
    platform::native::Standins _hub{"", &_loop};
    tavrin::AnalyticManager _manager;
};

void BM_FacadePageView(benchmark::State& state) {
    Stack stack(false);
    int64_t n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(stack.facade().pageView("LevelSelect", std::nullopt, int32_t(n),
                                                         Value::map({{"Page", "LevelSelect"}, {"Level", "3"}})));
        if (++n % 4096 == 0) {
            state.PauseTiming();
            stack.runPending();
            stack.drain();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_FacadePageView)->Unit(benchmark::kMicrosecond);

void BM_FacadePurchase(benchmark::State& state) {
    Stack stack(false);
    int64_t n = 0;
    for (auto _ : state) {
        auto tx = std::make_shared<model::TransactionInfo>("zintaro_coinpack_02", "Qovarra", &model::TransactionResult::Success());
        auto item = std::make_shared<model::ItemInfo>("zintaro_coinpack_02", "zintaro_coinpack_02", "coins", 600);
        auto price = std::make_shared<model::PriceInfo>(4.99, 600);
        benchmark::DoNotOptimize(stack.facade().purchase(tx, item, price));
        if (++n % 4096 == 0) {
            state.PauseTiming();
            stack.runPending();
            stack.drain();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_FacadePurchase)->Unit(benchmark::kMicrosecond);

// Events built and stored a second: the background work of a page view, in
// batches of 64, in memory (0) or on disk (1).
void BM_BuildAndStore(benchmark::State& state) {
    Stack stack(state.range(0) == 1);
    constexpr int BATCH = 64;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < BATCH; ++i) stack.facade().pageView("LevelSelect", std::nullopt, i);
        state.ResumeTiming();
        stack.runPending();
        state.PauseTiming();
        stack.drain();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * BATCH);
}
BENCHMARK(BM_BuildAndStore)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
