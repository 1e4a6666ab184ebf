#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/runtime/IRuntimeClient.h"

namespace testsupport {

// Writes every runtime call down as a line ("frame 16", "touch began 10 20",
// "key down 27", "activate", "deactivate", "resize 300 400", "render").
class RecordingRuntimeClient : public platform::runtime::IRuntimeClient {
public:
    std::vector<std::string> calls;
    bool recordFrames = true;
    bool recordRenders = false;
    std::function<void()> onFrameHook;

    void onFrame(int64_t elapsedMs) override;
    void onTouch(platform::runtime::TouchPhase phase, float x, float y) override;
    void onKey(bool down, uint32_t keyCode) override;
    void onActivate() override { calls.push_back("activate"); }
    void onDeactivate() override { calls.push_back("deactivate"); }
    void onResize(int width, int height) override;
    void onRender() override;
};

}  // namespace testsupport
