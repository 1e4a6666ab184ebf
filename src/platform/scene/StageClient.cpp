/*
 * Forwards runtime callbacks to the stage it holds, converting milliseconds to seconds and window
 * pixels to points on the way. Animations move first in a frame, so enterFrame listeners see their
 * new values. Rendering is a separate callback.
 */
#include "platform/scene/StageClient.h"

#include "platform/tween/Juggler.h"

namespace platform::scene {

StageClient::StageClient(int width, int height, bool useGL, uint32_t color)
    : _renderer(useGL ? render::Renderer::createGL() : render::Renderer::createHeadless()),
      _stage(std::make_shared<Stage>(float(width), float(height), color)) {
    _stage->setViewPort(width, height);
}

StageClient::~StageClient() {
    // Disposed explicitly, since holders of stagePtr may keep the object alive; the renderer still
    // exists here.
    _stage->dispose();
    _stage.reset();
}

void StageClient::onFrame(int64_t elapsedMs) {
    double seconds = double(elapsedMs) / 1000.0;
    tween::Juggler::main().advanceTime(seconds);
    _stage->advanceTime(seconds);
}

void StageClient::onTouch(runtime::TouchPhase phase, float x, float y) {
    Point p = _stage->pixelsToStage(x, y);
    TouchPhase mine = TouchPhase::Hover;
    switch (phase) {
    case runtime::TouchPhase::Hover: mine = TouchPhase::Hover; break;
    case runtime::TouchPhase::Began: mine = TouchPhase::Began; break;
    case runtime::TouchPhase::Moved: mine = TouchPhase::Moved; break;
    case runtime::TouchPhase::Ended: mine = TouchPhase::Ended; break;
    }
    _stage->handleTouch(mine, p.x, p.y);
}

void StageClient::onKey(bool down, uint32_t keyCode) { _stage->handleKey(down, keyCode); }

void StageClient::onResize(int width, int height) {
    // Set before the size, so resize listeners already read the new content scale, which comes out
    // as 1.
    _stage->setViewPort(width, height);
    _stage->setSize(float(width), float(height));
}

void StageClient::onRender() { _renderer->renderStage(*_stage); }

}  // namespace platform::scene
