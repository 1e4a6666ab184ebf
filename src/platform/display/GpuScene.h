#pragma once
// The GPU 2D scene: made over a native stage with a view port and a list of
// profiles to try; its context and root sprite come on a later loop turn, when
// "rootCreated" goes out. It draws only once started. Resizes of the native
// stage reach it as "resize" {width, height} on the scene itself (the handler
// sets the view port and the stage size).
#include <memory>
#include <string>
#include <vector>

#include "platform/events/EventDispatcher.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/Stage.h"

namespace platform::display {

class NativeStage;

class GpuScene : public events::EventDispatcher {
public:
    static constexpr const char* PROFILE_BASELINE_EXTENDED = "baselineExtended";
    static constexpr const char* PROFILE_BASELINE = "baseline";

    GpuScene(NativeStage& nativeStage, int viewWidth, int viewHeight,
             std::vector<std::string> profiles = {PROFILE_BASELINE_EXTENDED, PROFILE_BASELINE});
    ~GpuScene() override;

    // Anti-aliasing samples asked for; the window's context decides what it gets.
    void setAntiAliasing(int samples);
    int antiAliasing() const { return _antiAliasing; }
    void setShowStats(bool on) { _showStats = on; }
    void setMultitouchEnabled(bool on) { _multitouch = on; }
    bool multitouchEnabled() const { return _multitouch; }
    void setHandleLostContext(bool on) { _handleLostContext = on; }
    bool handleLostContext() const { return _handleLostContext; }

    bool contextCreated() const { return _renderer != nullptr; }
    // The profile the context runs on (empty before it exists or when none fitted).
    const std::string& profile() const { return _profile; }
    scene::Stage* stage() const { return _stage.get(); }
    const std::shared_ptr<scene::Sprite>& root() const { return _root; }
    render::Renderer* renderer() const { return _renderer.get(); }
    void setViewPort(int width, int height);

    void start();
    bool isStarted() const { return _started; }
    void stop();
    void dispose();

    // Driven by the native stage.
    void advanceTime(double seconds);
    void render(scene::Stage* overlay);
    void touch(scene::TouchPhase phase, float px, float py);
    void key(bool down, uint32_t code);
    void nativeResized(int width, int height);

private:
    void create();

    NativeStage& _nativeStage;
    int _viewWidth, _viewHeight;
    std::vector<std::string> _profiles;
    std::string _profile;
    int _antiAliasing = 0;
    bool _showStats = false, _multitouch = true, _handleLostContext = false;
    bool _started = false, _disposed = false;
    std::unique_ptr<render::Renderer> _renderer;
    std::shared_ptr<scene::Stage> _stage;
    std::shared_ptr<scene::Sprite> _root;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace platform::display
