#pragma once
// The runtime's native stage: the window's size, the per-frame event, resize,
// and the native display list drawn above the GPU scene (the boot screen lives
// there). It drives the GPU scene once that is started: frames advance the
// animation clock and the scene, input goes to the scene's stage, and each
// render draws the scene and then the native display list over it. A frame in
// which nothing that shows has changed needs no render.
//
// The runtime's app events reach listeners on the stage itself: "activate",
// "deactivate" and "keyDown" / "keyUp" (scene::KeyboardEvent) before the key
// goes on to the scene; a listener that stops the key's propagation keeps it
// from the scene. A Back key-down whose default no listener prevented runs the
// system's default action (on the phone the app leaves).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/events/EventDispatcher.h"
#include "platform/runtime/IRuntimeClient.h"
#include "platform/scene/Stage.h"

namespace platform::display {

class GpuScene;

class NativeStage : public events::EventDispatcher, public runtime::IRuntimeClient {
public:
    // `hasWindow`: a GL window with its context is current (else headless).
    // `packageDir`: the folder the app's files live in (its own location).
    NativeStage(int width, int height, bool hasWindow, std::string packageDir);
    ~NativeStage() override;

    int stageWidth() const { return _width; }
    int stageHeight() const { return _height; }
    bool hasWindow() const { return _hasWindow; }
    // The multisample samples of the window's context (0: none).
    int windowSamples() const { return _windowSamples; }
    void setWindowSamples(int samples) { _windowSamples = samples; }

    // The app's own location as a URL path (percent-encoded, ending in "/").
    const std::string& url() const { return _url; }
    static std::string encodeUrlPath(std::string_view path);
    // Percent-decoding of a URL path, byte by byte.
    static std::string decodeUrl(std::string_view url);
    // The folder of a location: decoded, cut after its last "/" (empty when it has none).
    static std::string folderOf(std::string_view url);

    // Stage settings the app asks for; the desktop keeps them for inspection.
    std::string scaleMode = "showAll";
    std::string align;
    std::string quality = "high";
    bool tabChildren = true;
    std::string multitouchInputMode = "none";

    // The native display list above the GPU scene; never takes touches.
    scene::Stage& displayList() { return *_overlay; }
    void addChild(const std::shared_ptr<scene::DisplayObject>& child) { _overlay->addChild(child); }
    void removeChild(scene::DisplayObject* child) { _overlay->removeChild(child); }

    // The system's default action of the Back key (none: nothing happens).
    void setBackKeyDefault(std::function<void()> action) { _backKeyDefault = std::move(action); }
    // A window of the system above the app (a full-screen ad) that takes the
    // keys while it is up: a key it takes (true) reaches neither the stage's
    // listeners nor the scene, and Back then has no default action.
    void setKeyTaker(std::function<bool(bool down, uint32_t keyCode)> taker) { _keyTaker = std::move(taker); }

    // The scene this stage drives once it is started (null detaches).
    void setScene(GpuScene* scene) { _scene = scene; }
    GpuScene* scene() const { return _scene; }

    // The window-pixel centre of the first visible, touchable object of that
    // name in the scene (depth first).
    bool locateNamed(const std::string& name, float& x, float& y) override;
    // The window-pixel centre of a board cell of the level in the scene (BoardCells).
    runtime::BoardCells::Answer locateCell(int col, int row, float& x, float& y) override;

    void onFrame(int64_t elapsedMs) override;
    void onTouch(runtime::TouchPhase phase, float x, float y) override;
    void onKey(bool down, uint32_t keyCode) override;
    void onActivate() override;
    void onDeactivate() override;
    void onResize(int width, int height) override;
    // Whether anything that shows changed since the last render (render::Redraw).
    bool needsRedraw() const override;
    void onRender() override;

private:
    int _width, _height;
    bool _hasWindow;
    int _windowSamples = 0;
    std::string _url;
    std::shared_ptr<scene::Stage> _overlay;
    GpuScene* _scene = nullptr;
    std::function<void()> _backKeyDefault;
    std::function<bool(bool, uint32_t)> _keyTaker;
};

}  // namespace platform::display
