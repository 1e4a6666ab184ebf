#include <cstdio>
#include <exception>
#include <memory>

#include "app/AndroidApplicationConfigurator.h"
#include "app/AndroidApplicationStarter.h"
#include "core/app/Application.h"
#include "core/app/ApplicationView.h"
#include "platform/audio/AudioDevice.h"
#include "platform/display/NativeStage.h"
#include "platform/log/Log.h"
#include "platform/native/Standins.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/CommandLine.h"
#include "platform/runtime/Heap.h"
#include "platform/runtime/LoopQueue.h"
#include "platform/runtime/Runtime.h"
#include "tavrin/analytics/sdk/Events.h"
#include "zintaro/utils/GameRandom.h"

namespace {
// The app's deactivate sends what analytics has queued; its quit sends what
// it can within a short wait and leaves the rest on disk for the next run.
class AnalyticsFlush : public platform::runtime::IRuntimeClient {
public:
    void onDeactivate() override { tavrin::analytics::sdk::Events::flushNow(); }
    bool needsRedraw() const override { return false; }  // it draws nothing
};
}  // namespace

int main(int argc, char** argv) {
    using namespace platform::runtime;
    platform::runtime::clock().nowMs();  // the process clock counts from here
    platform::runtime::Heap::returnLargeBlocks();
    LaunchOptions options;
    try {
        options = CommandLine::parse(argc, argv);
    } catch (const CommandLineError& e) {
        std::fprintf(stderr, "zintaro: %s\n\n%s", e.what(), CommandLine::usage().c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(CommandLine::usage().c_str(), stdout);
        return 0;
    }
    try {
        options.antiAliasing = core::app::ApplicationView::ANTI_ALIASING;
        Runtime runtime(options);
        runtime.open();
        std::unique_ptr<platform::audio::AudioDevice> audio = platform::audio::AudioDevice::forRuntime(runtime.headless());
        platform::audio::AudioDevice::setCurrent(audio.get());
        int width = 0, height = 0;
        runtime.size(width, height);
        platform::display::NativeStage stage(width, height, runtime.window() != nullptr, runtime.folders().packageDir);
        if (runtime.window()) stage.setWindowSamples(runtime.window()->samples());
        runtime.addClient(&stage);
        // Back that nothing in the game takes (at the title) is the system's: the app leaves.
        stage.setBackKeyDefault([&runtime] {
            platform::log::info("runtime", "Back is left to the system: the app leaves");
            runtime.requestQuit();
        });
        // The device extensions' desktop stand-ins keep their state in the data folder.
        platform::native::Standins standins(runtime.folders().dataDir);
        platform::native::Standins::install(&standins);
        AnalyticsFlush analyticsFlush;
        runtime.addClient(&analyticsFlush);
        int status = 0;
        // The seed is taken before anything draws on the rules' stream: every
        // level then played follows from it. A level opened at once is seeded
        // again as it starts; the draws before it (level select shuffles the
        // level's colours) follow from the seed too, so it always looks the same.
        if (options.seed) zintaro::utils::GameRandom::seedDefaults(*options.seed);
        {
            // The root object; on the stage it starts the application.
            auto root = std::make_shared<app::AndroidApplicationStarter>(stage, runtime.settings(), runtime.folders().dataDir,
                                                                         runtime.parameters());
            if (options.level >= 0) root->configurator().setDirectLevel(options.level, options.seed);
            stage.addChild(root);
            status = runtime.run();
            tavrin::analytics::sdk::Events::flushAtQuit();
            // Its timers and requests end while the loop they run on is still there.
            tavrin::analytics::sdk::Events::reset();
            if (root->application() && root->application()->startupFailed()) {
                platform::log::error("runtime", "start-up failed: " + root->application()->startupFailure());
                if (status == 0) status = 1;
            }
            stage.removeChild(root.get());
        }
        // What the app handed to a later loop turn (a level's objects, freed
        // once none of their calls is on the stack) goes now, while the clocks
        // and the device are still there; then the rest of the queue.
        platform::runtime::LoopQueue::main().drain();
        platform::runtime::LoopQueue::main().clear();
        runtime.removeClient(&analyticsFlush);
        runtime.removeClient(&stage);
        platform::native::Standins::install(nullptr);
        platform::audio::AudioDevice::setCurrent(nullptr);
        return status;
    } catch (const std::exception& e) {
        platform::log::error("runtime", e.what());
        return 1;
    }
}
