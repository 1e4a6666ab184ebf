#pragma once
#include <memory>

#include "platform/render/Renderer.h"
#include "platform/runtime/IRuntimeClient.h"
#include "platform/scene/Stage.h"

namespace platform::scene {

// Connects the stage to the runtime: frames advance the animation clock (the
// main juggler, by real frame time) and the stage's "enterFrame"; window
// pixels become stage points; keys go to the stage; a resize sets the stage
// and its view port to the window's pixels; each render draws the stage.
class StageClient : public runtime::IRuntimeClient {
public:
    // With `useGL`, draws through the GL context current now; otherwise headless.
    StageClient(int width, int height, bool useGL, uint32_t color = 0x000000);
    ~StageClient() override;

    Stage& stage() { return *_stage; }
    const std::shared_ptr<Stage>& stagePtr() const { return _stage; }
    render::Renderer& renderer() { return *_renderer; }

    void onFrame(int64_t elapsedMs) override;
    void onTouch(runtime::TouchPhase phase, float x, float y) override;
    void onKey(bool down, uint32_t keyCode) override;
    void onResize(int width, int height) override;
    void onRender() override;

private:
    std::unique_ptr<render::Renderer> _renderer;
    std::shared_ptr<Stage> _stage;
};

}  // namespace platform::scene
