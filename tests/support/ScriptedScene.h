#pragma once
// A scripted run of the runtime (the frame clock) with a native stage and its
// GPU scene, started as soon as its root exists: headless, or on the GL
// window the runtime opens (the offscreen driver when there is no display).
#include <memory>
#include <string>

#include "platform/display/GpuScene.h"
#include "platform/display/NativeStage.h"
#include "platform/runtime/Runtime.h"
#include "support/TempDir.h"

namespace testsupport {

struct ScriptedScene {
    TempDir dir{"zintaro-scripted-scene"};
    std::unique_ptr<platform::runtime::Runtime> runtime;
    std::unique_ptr<platform::display::NativeStage> stage;
    std::unique_ptr<platform::display::GpuScene> scene;

    // Screenshots go to dir / "shots".
    ScriptedScene(const std::string& script, bool headless);
    ~ScriptedScene();
    ScriptedScene(const ScriptedScene&) = delete;
    ScriptedScene& operator=(const ScriptedScene&) = delete;
};

}  // namespace testsupport
