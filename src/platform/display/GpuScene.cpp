/*
 * Builds a renderer, a stage and a root sprite one loop turn after construction, then passes on
 * the frames, input and resizes that the native stage sends. Everything hangs on that deferred
 * creation: until it has run, or when no profile fits, the stage and renderer are null and the
 * driving calls do nothing. Callers therefore wait for the root-created event before starting the
 * scene. Disposal is final and also cancels a creation still waiting in the queue.
 */
#include "platform/display/GpuScene.h"

#include <algorithm>

#include "platform/display/NativeStage.h"
#include "platform/log/Log.h"
#include "platform/render/Redraw.h"
#include "platform/runtime/LoopQueue.h"

namespace platform::display {

namespace {
constexpr const char* LOG = "scene";
}

GpuScene::GpuScene(NativeStage& nativeStage, int viewWidth, int viewHeight, std::vector<std::string> profiles)
    : _nativeStage(nativeStage), _viewWidth(viewWidth), _viewHeight(viewHeight), _profiles(std::move(profiles)) {
    // The context comes on a later turn, as a device's GPU context does.
    std::weak_ptr<bool> alive = _alive;
    // The queued task may outlive this object, so it checks the weak flag before touching `this`;
    // dispose() drops the only strong reference.
    runtime::LoopQueue::main().post([this, alive] {
        if (!alive.expired()) create();
    });
}

GpuScene::~GpuScene() { dispose(); }

void GpuScene::setAntiAliasing(int samples) { _antiAliasing = samples; }

void GpuScene::create() {
    if (_disposed) return;
    // A GL ES 2 context (and the headless one) offers what the extended
    // baseline profile does, so every profile of the list can be served; the
    // first one listed is taken.
    auto offered = [](const std::string& p) { return p == PROFILE_BASELINE_EXTENDED || p == PROFILE_BASELINE; };
    // The caller's order decides: {"baseline", "baselineExtended"} yields "baseline".
    auto it = std::find_if(_profiles.begin(), _profiles.end(), offered);
    if (it == _profiles.end()) {
        log::error(LOG, "no GPU context can be made on the profiles asked for; nothing will be drawn");
        return;
    }
    _profile = *it;
    _renderer = _nativeStage.hasWindow() ? render::Renderer::createGL() : render::Renderer::createHeadless();
    _stage = std::make_shared<scene::Stage>(float(_viewWidth), float(_viewHeight));
    _stage->setViewPort(_viewWidth, _viewHeight);
    _root = std::make_shared<scene::Sprite>();
    _stage->addChild(_root);
    // With a window of 0 samples and 4 asked for, the log reads "anti-aliasing none (4 is not
    // offered)"; headless runs omit the remark.
    const int samples = _nativeStage.hasWindow() ? _nativeStage.windowSamples() : 0;
    log::info(LOG, std::string("GPU scene on the ") + _profile + " profile (" +
                       (_nativeStage.hasWindow() ? "GL" : "headless") + "), anti-aliasing " +
                       (samples > 0 ? std::to_string(samples) : std::string("none")) +
                       (_antiAliasing > samples && _nativeStage.hasWindow()
                            ? " (" + std::to_string(_antiAliasing) + " is not offered)"
                            : ""));
    // Sent last, so a listener finds the stage and root in place and can call start() at once.
    dispatchEventWith(events::Event::ROOT_CREATED);
}

// Before creation the size is only stored, and create() then uses it; afterwards the stage's view
// port changes but its width and height do not.
void GpuScene::setViewPort(int width, int height) {
    _viewWidth = width;
    _viewHeight = height;
    if (_stage) _stage->setViewPort(width, height);
}

// A call made before creation is not remembered and has to be repeated.
void GpuScene::start() {
    if (_disposed || !_stage) return;
    _started = true;
    _nativeStage.setScene(this);
    render::Redraw::changed();
}

void GpuScene::stop() {
    if (_started) _started = false, render::Redraw::changed();
}

void GpuScene::dispose() {
    if (_disposed) return;
    _disposed = true;
    stop();
    *_alive = false;
    _alive.reset();
    // Another scene may have been attached since, and it must stay attached.
    if (_nativeStage.scene() == this) _nativeStage.setScene(nullptr);
    if (_stage) _stage->dispose();
    _root.reset();
    _stage.reset();
    _renderer.reset();
}

void GpuScene::advanceTime(double seconds) {
    if (_stage) _stage->advanceTime(seconds);
}

void GpuScene::render(scene::Stage* overlay) {
    if (!_renderer || !_stage) return;
    _renderer->renderStage(*_stage);
    if (overlay && overlay->numChildren() > 0) {
        render::Painter& painter = _renderer->painter();
        // The overlay gets its own pass in its own stage size, after the scene so that it lands on
        // top.
        painter.begin(overlay->stageWidth(), overlay->stageHeight());
        overlay->render(painter);
        painter.finish();
    }
}

void GpuScene::touch(scene::TouchPhase phase, float px, float py) {
    if (!_stage) return;
    const scene::Point p = _stage->pixelsToStage(px, py);
    _stage->handleTouch(phase, p.x, p.y);
}

void GpuScene::key(bool down, uint32_t code) {
    if (_stage) _stage->handleKey(down, code);
}

void GpuScene::nativeResized(int width, int height) {
    dispatchEventWith(events::Event::RESIZE, false, data::Value::map({{"width", width}, {"height", height}}));
}

}  // namespace platform::display
