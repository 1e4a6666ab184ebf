// Start-up of the running app on the built package, from the root object to
// the game object: headless, and on the offscreen GL context (texture set 1).
// The main loop turns as fast as it can (no frame pacing); timers run on the
// real clock. Counters give the share of each preloader stage in the whole
// start-up: the modules (until the preloader starts), the core list and its
// pass, the platform list and its pass, the actions.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "app/AndroidApplicationStarter.h"
#include "core/app/Application.h"
#include "core/assets/fileManager/UrlLoading.h"
#include "platform/audio/HeadlessAudio.h"
#include "platform/display/NativeStage.h"
#include "platform/log/Log.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/GLWindow.h"
#include "platform/runtime/LoopQueue.h"
#include "platform/runtime/Settings.h"
#include "platform/tween/Juggler.h"
#include "zintaro/game/settings/AssetsList.h"
#include "zintaro/game/settings/DataAccessor.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

std::unique_ptr<platform::runtime::GLWindow>& window() {
    static std::unique_ptr<platform::runtime::GLWindow> w;
    return w;
}

// One start-up; the moments (ms from the root object) of the preloader's stages.
std::map<std::string, double> boot(bool gl, const std::filesystem::path& data) {
    std::map<std::string, double> at;
    const auto start = Clock::now();
    const std::map<std::string, std::string> marks = {
        {"All modules already initialized", "modules"},
        {"onCompleteAssetBatchLoad", "core"},
        {"onCompletePlatformSpecificAssetBatchLoad", "platform"},
        {"total initialization time", "actions"},
        {"--- Game instance creation finished ---", "game"}};
    const auto token = platform::log::addObserver([&](const platform::log::Entry& e) {
        for (const auto& [text, mark] : marks)
            if (!at.count(mark) && e.text.find(text) != std::string::npos) at[mark] = msSince(start);
    });
    platform::runtime::LoopQueue queue;
    platform::runtime::LoopQueue::setMain(&queue);
    platform::audio::HeadlessAudio audio;
    platform::audio::AudioDevice::setCurrent(&audio);
    zintaro::game::settings::DataAccessor::resetInstance();
    {
        platform::runtime::Settings settings;
        platform::display::NativeStage stage(480, 740, gl, ZINTARO_PACKAGE_DIR);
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
    }
    platform::tween::Juggler::main().purge();
    core::app::Application::resetStatics();
    zintaro::game::settings::DataAccessor::resetInstance();
    zintaro::game::settings::AssetsList::resolutionIndex = 1;
    platform::audio::AudioDevice::setCurrent(nullptr);
    platform::runtime::LoopQueue::setMain(nullptr);
    platform::log::removeObserver(token);
    return at;
}

void BM_StartupToGameObject(benchmark::State& state) {
    const bool gl = state.range(0) == 1;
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
        const auto at = boot(gl, data);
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
    state.counters["modules_share"] = mean("modules") / total;
    state.counters["core_pass_share"] = (mean("core") - mean("modules")) / total;
    state.counters["platform_pass_share"] = (mean("platform") - mean("core")) / total;
    state.counters["actions_share"] = (mean("actions") - mean("platform")) / total;
    state.counters["game_share"] = (total - mean("actions")) / total;
}

}  // namespace

BENCHMARK(BM_StartupToGameObject)->ArgName("gl")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

BENCHMARK_MAIN();
