// Start-up of the running app on the built package, from the root object to
// the game object: headless at 480 x 740, and on the offscreen GL context at
// 480 x 740 (texture set 1) and 1080 x 1920 (texture set 2). The main loop
// turns as fast as it can (no frame pacing); timers run on the real clock.
// Counters give the wall time, the CPU time of the whole process (every
// thread, the GL driver's included) and the share of each preloader stage in
// the whole start-up: the modules (until the preloader starts), the core list
// and its pass (the atlases are loaded and uploaded there), the platform list
// and its pass, the actions.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "app/AndroidApplicationStarter.h"
#include "core/app/Application.h"
#include "core/assets/fileManager/UrlLoading.h"
#include "core/assets/textureManager/util/AdvancedTexture.h"
#include "platform/audio/HeadlessAudio.h"
#include "platform/display/NativeStage.h"
#include "platform/log/Log.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/GLWindow.h"
#include "platform/runtime/LoopQueue.h"
#include "platform/runtime/Settings.h"
#include "platform/tween/Juggler.h"
#include "tavrin/analytics/sdk/Events.h"
#include "tavrin/analytics/sdk/impl/filesystem/DeviceFileSystem.h"
#include "zintaro/game/settings/AssetsList.h"
#include "zintaro/game/settings/DataAccessor.h"
#include "zintaro/gameplay/board/utils/GameProperties.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

// CPU time of the whole process (all threads) in ms.
double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

std::unique_ptr<platform::runtime::GLWindow>& window() {
    static std::unique_ptr<platform::runtime::GLWindow> w;
    return w;
}

// One start-up; the moments (ms from the root object) of the preloader's
// stages, and the CPU time spent until each ("cpu:" + stage).
std::map<std::string, double> boot(bool gl, int width, int height, const std::filesystem::path& data) {
    std::map<std::string, double> at;
    const auto start = Clock::now();
    const double cpuStart = cpuMs();
    const std::map<std::string, std::string> marks = {
        {"All modules already initialized", "modules"},
        {"onCompleteAssetBatchLoad", "core"},
        {"onCompletePlatformSpecificAssetBatchLoad", "platform"},
        {"total initialization time", "actions"},
        {"--- Game instance creation finished ---", "game"}};
    const auto token = platform::log::addObserver([&](const platform::log::Entry& e) {
        for (const auto& [text, mark] : marks)
            if (!at.count(mark) && e.text.find(text) != std::string::npos) {
                at[mark] = msSince(start);
                at["cpu:" + mark] = cpuMs() - cpuStart;
            }
    });
    // The tracking SDK is process-wide: each start-up initialises it afresh.
    tavrin::analytics::sdk::Events::reset();
    platform::runtime::LoopQueue queue;
    platform::runtime::LoopQueue::setMain(&queue);
    platform::audio::HeadlessAudio audio;
    platform::audio::AudioDevice::setCurrent(&audio);
    zintaro::game::settings::DataAccessor::resetInstance();
    {
        platform::runtime::Settings settings;
        platform::display::NativeStage stage(width, height, gl, ZINTARO_PACKAGE_DIR);
        auto root = std::make_shared<app::AndroidApplicationStarter>(stage, settings, data, platform::runtime::LaunchParameters{});
        stage.addChild(root);
        auto last = Clock::now();
        while (!(root->application() && root->application()->game()) && msSince(start) < 30000) {
            queue.runTurn();
            const auto now = Clock::now();
            stage.onFrame(std::chrono::duration_cast<std::chrono::milliseconds>(now - last).count());
            last = now;
        }
        stage.removeChild(root.get());
        root.reset();
        // Its timers go while the loop they run on is still there.
        tavrin::analytics::sdk::Events::reset();
        tavrin::analytics::sdk::impl::filesystem::DeviceFileSystem::setApplicationStorageDirectory({});
    }
    platform::tween::Juggler::main().purge();
    core::app::Application::resetStatics();
    zintaro::game::settings::DataAccessor::resetInstance();
    zintaro::game::settings::AssetsList::resolutionIndex = 1;
    zintaro::gameplay::board::utils::GameProperties::StageDimensions = {0, 0};
    core::assets::textureManager::util::AdvancedTexture::setContentScaleFactor(1);
    platform::audio::AudioDevice::setCurrent(nullptr);
    platform::runtime::LoopQueue::setMain(nullptr);
    platform::log::removeObserver(token);
    return at;
}

void BM_StartupToGameObject(benchmark::State& state) {
    const bool gl = state.range(0) == 1;
    const int width = int(state.range(1)), height = int(state.range(2));
    if (gl && !window()) {
        window() = platform::runtime::GLWindow::open({480, 740, false, true, false});
        if (!window()) {
            state.SkipWithError("no GL context");
            return;
        }
    }
    // Lines go nowhere (the observer still sees them).
    auto previousSink = platform::log::setSink([](const platform::log::Entry&) {});
    const auto data = std::filesystem::temp_directory_path() / "zintaro-startup-bench";
    std::map<std::string, double> sum;
    int runs = 0;
    for (auto _ : state) {
        const auto at = boot(gl, width, height, data);
        if (!at.count("game")) {
            state.SkipWithError("the game object was not created");
            break;
        }
        for (const auto& [k, v] : at) sum[k] += v;
        ++runs;
    }
    platform::log::setSink(std::move(previousSink));
    std::filesystem::remove_all(data);
    if (!runs) return;
    auto mean = [&](const char* k) { return sum[k] / runs; };
    const double total = mean("game");
    state.counters["total_ms"] = total;
    state.counters["cpu_ms"] = mean("cpu:game");
    state.counters["core_pass_cpu_ms"] = mean("cpu:core") - mean("cpu:modules");
    state.counters["modules_share"] = mean("modules") / total;
    state.counters["core_pass_share"] = (mean("core") - mean("modules")) / total;
    state.counters["platform_pass_share"] = (mean("platform") - mean("core")) / total;
    state.counters["actions_share"] = (mean("actions") - mean("platform")) / total;
    state.counters["game_share"] = (total - mean("actions")) / total;
}

}  // namespace

BENCHMARK(BM_StartupToGameObject)
    ->ArgNames({"gl", "width", "height"})
    ->Args({0, 480, 740})
    ->Args({1, 480, 740})
    ->Args({1, 1080, 1920})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

BENCHMARK_MAIN();
