/*
 * Starts the app on a stage driven by hand and undoes its process-wide state afterwards. The rig's
 * constructor installs the clock, loop and audio device before it makes the stage, start() adds
 * the root object, and each frame() moves everything on by one fixed step. The overlay package
 * supplies a folder with chosen files changed or left out for such a start.
 */
#include "support/BootRig.h"
#include "tavrin/analytics/sdk/Events.h"
#include "tavrin/analytics/sdk/impl/filesystem/DeviceFileSystem.h"

#include "app/AndroidApplicationConfigurator.h"
#include "app/AndroidApplicationStarter.h"
#include "core/app/Application.h"
#include "core/assets/fileManager/UrlLoading.h"
#include "core/assets/textureManager/util/AdvancedTexture.h"
#include "platform/tween/Juggler.h"
#include "zintaro/game/settings/AssetsList.h"
#include "zintaro/game/settings/DataAccessor.h"
#include "zintaro/gameplay/board/utils/GameProperties.h"

namespace testsupport {

namespace fs = std::filesystem;

OverlayPackage::OverlayPackage(const std::map<std::string, std::optional<std::string>>& changes,
                               const std::string& prefix)
    : _dir(prefix) {
    const fs::path source = ZINTARO_PACKAGE_DIR;
    for (const auto& entry : fs::recursive_directory_iterator(source)) {
        if (!entry.is_regular_file()) continue;
        const fs::path relative = fs::relative(entry.path(), source);
        const std::string key = relative.generic_string();
        // Build leftovers beside the package are not part of it and are not mirrored.
        if (key.rfind("CMakeFiles", 0) == 0 || relative.extension() == ".cmake") continue;
        // Changed names get no link, because writing through one could alter the built package
        // itself. Keys must be relative paths with forward slashes to match.
        if (changes.count(key)) continue;
        fs::create_directories((_dir.path() / relative).parent_path());
        fs::create_symlink(entry.path(), _dir.path() / relative);
    }
    for (const auto& [name, content] : changes)
        if (content) _dir.write(name, *content);
}

BootRig::BootRig(fs::path packageDir, int width, int height, platform::runtime::LaunchParameters parameters,
                 bool hasWindow) {
    tavrin::analytics::sdk::Events::reset();
    platform::runtime::setClock(&_clock);
    platform::runtime::setWallClock(&_clock);
    platform::runtime::LoopQueue::setMain(&_queue);
    platform::audio::AudioDevice::setCurrent(&_audio);
    zintaro::game::settings::DataAccessor::resetInstance();
    _stage = std::make_unique<platform::display::NativeStage>(width, height, hasWindow, packageDir.string());
    _parameters = std::move(parameters);
}

BootRig::~BootRig() {
    // The starter exists only after start(). It leaves the stage before the rig lets go of it.
    if (_starter) {
        _stage->removeChild(_starter.get());
        _starter.reset();
    }
    // The tracking SDK of this start, timers and all, before the loop and the stage go.
    tavrin::analytics::sdk::Events::reset();
    tavrin::analytics::sdk::impl::filesystem::DeviceFileSystem::setApplicationStorageDirectory({});
    _stage.reset();
    // The main juggler is process-wide, so tweens left in it would run on in the next test.
    platform::tween::Juggler::main().purge();
    core::app::Application::resetStatics();
    zintaro::game::settings::DataAccessor::resetInstance();
    zintaro::game::settings::AssetsList::resolutionIndex = 1;
    zintaro::gameplay::board::utils::GameProperties::StageDimensions = {0, 0};
    core::assets::textureManager::util::AdvancedTexture::setContentScaleFactor(1);
    core::assets::fileManager::UrlLoading::setPackageRoot({});
    // The members are destroyed after this body, so the global pointers to them are cleared here,
    // before they could dangle.
    platform::audio::AudioDevice::setCurrent(nullptr);
    platform::runtime::LoopQueue::setMain(nullptr);
    platform::runtime::setClock(nullptr);
    platform::runtime::setWallClock(nullptr);
}

void BootRig::start(const std::function<void(app::AndroidApplicationConfigurator&)>& configure) {
    _starter = std::make_shared<app::AndroidApplicationStarter>(*_stage, _settings, _data.path(), _parameters);
    // The hook runs while the root object is off the stage, so its changes are in place when the
    // start-up begins.
    if (configure) configure(_starter->configurator());
    _stage->addChild(_starter);
}

// Needs start() and an application already made by the starter; boot() checks for that before it
// looks at the game.
core::app::Application& BootRig::application() { return *_starter->application(); }

void BootRig::frame() {
    // Time moves first, so the loop turn and the stage frame both see the new time.
    _clock.advance(FRAME_MS);
    _queue.runTurn();
    _stage->onFrame(FRAME_MS);
}

bool BootRig::runUntil(const std::function<bool()>& done, int maxFrames) {
    // The condition is tested before each frame, so one that already holds costs no frame. The
    // test after the loop lets the last allowed frame count too.
    for (int i = 0; i < maxFrames && !done(); ++i) frame();
    return done();
}

bool BootRig::boot(int maxFrames) {
    return runUntil([this] { return _starter->application() && _starter->application()->game() != nullptr; }, maxFrames);
}

}  // namespace testsupport
