#pragma once
// The running app's start-up, in the test process: a headless native stage,
// the device starter over a package folder (the built one, or a copy with some
// files replaced) and a data folder, driven frame by frame on a manual clock
// (also the wall clock) and its own main loop. Restores every process-wide setting it touched.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/audio/HeadlessAudio.h"
#include "platform/display/NativeStage.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/LaunchParameters.h"
#include "platform/runtime/LoopQueue.h"
#include "platform/runtime/Settings.h"
#include "support/TempDir.h"

namespace app {
class AndroidApplicationConfigurator;
class AndroidApplicationStarter;
}
namespace core::app {
class Application;
}

namespace testsupport {

// The built package mirrored with links, with some files replaced (a text) or
// missing (no value): a package with a fault, without copying its art.
class OverlayPackage {
public:
    explicit OverlayPackage(const std::map<std::string, std::optional<std::string>>& changes,
                            const std::string& prefix = "zintaro-package");
    const std::filesystem::path& path() const { return _dir.path(); }

private:
    TempDir _dir;
};

class BootRig {
public:
    static constexpr int64_t FRAME_MS = 16;

    // `hasWindow`: a GL window of that size is open and its context current,
    // so the app draws with the GL renderer (else the headless one).
    explicit BootRig(std::filesystem::path packageDir = ZINTARO_PACKAGE_DIR, int width = 480, int height = 740,
                     platform::runtime::LaunchParameters parameters = {}, bool hasWindow = false);
    ~BootRig();

    // Makes the root object (with the settings as they are now) and puts it on
    // the stage: the start-up begins. `configure` sees the configurator first
    // (to add a module, say).
    void start(const std::function<void(app::AndroidApplicationConfigurator&)>& configure = {});
    // One frame: a loop turn, then the stage's frame.
    void frame();
    // Frames until `done` holds, at most `maxFrames`; true when it held.
    bool runUntil(const std::function<bool()>& done, int maxFrames = 2000);
    // Until the game object exists (false when it did not within the frames).
    bool boot(int maxFrames = 2000);

    app::AndroidApplicationStarter& starter() { return *_starter; }
    core::app::Application& application();
    platform::display::NativeStage& stage() { return *_stage; }
    platform::runtime::ManualClock& clock() { return _clock; }
    platform::runtime::Settings& settings() { return _settings; }
    const std::filesystem::path& dataDir() const { return _data.path(); }

private:
    TempDir _data{"zintaro-boot-data"};
    platform::runtime::ManualClock _clock;
    platform::runtime::LoopQueue _queue{&_clock};
    platform::audio::HeadlessAudio _audio{&_clock};
    platform::runtime::Settings _settings;
    platform::runtime::LaunchParameters _parameters;
    std::unique_ptr<platform::display::NativeStage> _stage;
    std::shared_ptr<app::AndroidApplicationStarter> _starter;
};

}  // namespace testsupport
