/*
 * Writes the script to a temporary folder, opens a runtime on it, and only then attaches a stage
 * and a scene that starts itself on its ROOT_CREATED event.
 */
#include "support/ScriptedScene.h"

namespace testsupport {

ScriptedScene::ScriptedScene(const std::string& script, bool headless) {
    platform::runtime::LaunchOptions options;
    options.headless = headless;
    options.packageDir = ZINTARO_PACKAGE_DIR;
    options.dataDir = (dir / "data").string();
    options.script = dir.write("script.txt", script).string();
    options.screenshotDir = (dir / "shots").string();
    runtime = std::make_unique<platform::runtime::Runtime>(options);
    runtime->open();
    stage = std::make_unique<platform::display::NativeStage>(480, 740, !headless, ZINTARO_PACKAGE_DIR);
    runtime->addClient(stage.get());
    scene = std::make_unique<platform::display::GpuScene>(*stage, 480, 740);
    scene->addEventListener(platform::events::Event::ROOT_CREATED, [this](platform::events::Event&) { scene->start(); });
}

ScriptedScene::~ScriptedScene() {
    // The scene was built on a reference to the stage, so it goes first; the stage is unregistered
    // while it and the runtime still exist.
    scene.reset();
    runtime->removeClient(stage.get());
}

}  // namespace testsupport
