#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/runtime/Clock.h"
#include "platform/runtime/Folders.h"
#include "platform/runtime/GLWindow.h"
#include "platform/runtime/IRuntimeClient.h"
#include "platform/runtime/LaunchOptions.h"
#include "platform/runtime/Script.h"
#include "platform/runtime/Settings.h"

union SDL_Event;

namespace platform::runtime {

// The runtime cannot start (no window, no context, a bad folder or file).
class RuntimeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The one main loop. A scripted run (--script) moves on a frame clock of
// 1000/60 ms per frame, installed as the process clock, and does not wait
// between frames, so the same script gives the same frames. Each frame: SDL events (and due script steps) become
// touch, key, activate/deactivate and resize calls on the clients; then one
// turn of LoopQueue::main(); then onFrame with the elapsed ms; then, when a
// client has something new to show (or a screenshot is due, or the window was
// resized or uncovered), the back buffer is cleared, the clients render,
// screenshots are taken, and it swaps. A frame with nothing new draws nothing:
// the window keeps the last one.
class Runtime {
public:
    static constexpr double FRAME_MS = 1000.0 / 60.0;
    // A script's cell step that has waited this long (script time) for the board is logged once.
    static constexpr int64_t CELL_WAIT_LOG_MS = 10000;

    // With no clock given, the process clock (runtime::clock()) is used.
    explicit Runtime(LaunchOptions options, const IClock* clock = nullptr);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // Finds the package and data folders, reads the settings and the script,
    // and opens the window and context (none when headless).
    // Throws RuntimeError, FolderError, SettingsError.
    void open();

    // Clients are called in the order they were added; one added during a call
    // is heard from the next call on, one removed is not called again.
    void addClient(IRuntimeClient* client);
    void removeClient(IRuntimeClient* client);

    // Frames until quit (window closed, SIGINT, requestQuit, --frames reached,
    // a script's quit). Returns the exit status: 1 when a screenshot failed.
    int run();
    // One frame, without pacing.
    void runFrame();
    void requestQuit() { _quit = true; }
    bool quitRequested() const { return _quit; }
    int64_t frameCount() const { return _frames; }
    // The frames that were drawn and swapped (the others had nothing new).
    int64_t framesDrawn() const { return _framesDrawn; }

    // What waits between frames (SDL_Delay by default); tests advance a clock.
    void setSleep(std::function<void(int64_t ms)> sleep) { _sleep = std::move(sleep); }
    // Colour the back buffer is cleared to before the clients draw (0xRRGGBB).
    void setClearColor(uint32_t rgb) {
        if (rgb != _clearColor) _clearColor = rgb, _redrawDue = true;
    }
    uint32_t clearColor() const { return _clearColor; }
    void setScript(Script script);

    // True when the run moves on the frame clock (scripted runs).
    bool usesFrameClock() const { return _frameClock != nullptr; }

    // The frame buffer as drawn so far this frame, as a PNG. False (and a log
    // line) when it cannot be written or there is no GL (headless).
    bool writeScreenshot(const std::string& path);

    // Input entry points: SDL events and the script end up here.
    void handleEvent(const SDL_Event& event);
    void touch(TouchPhase phase, float x, float y);
    void key(bool down, uint32_t code);
    void activate();
    void deactivate();
    void resize(int width, int height);
    bool isActive() const { return _active; }
    bool fingerDown() const { return _fingerDown; }

    const LaunchOptions& options() const { return _options; }
    const LaunchParameters& parameters() const { return _options.parameters; }
    const Folders& folders() const { return _folders; }
    // Settings may be marked secret by their users; describe() then hides them.
    Settings& settings() { return _settings; }
    const Settings& settings() const { return _settings; }
    // Null when headless or before open().
    GLWindow* window() const { return _window.get(); }
    bool headless() const { return _options.headless; }
    // The window's size in pixels (the size asked for when headless); later
    // changes arrive through onResize.
    void size(int& width, int& height) const;

private:
    void forEachClient(const std::function<void(IRuntimeClient&)>& call);
    void pumpEvents();
    void playScript(int64_t runMs);
    void tapNamed(const std::string& name);
    // False while the board cannot take the tap yet (the step then waits; a
    // wait of CELL_WAIT_LOG_MS of script time is logged once, with its reason).
    bool tapCell(const ScriptStep& step, int64_t runMs);
    void render();
    int64_t now() const { return _clock ? _clock->nowMs() : clock().nowMs(); }

    LaunchOptions _options;
    const IClock* _clock;
    Folders _folders;
    Settings _settings;
    std::unique_ptr<GLWindow> _window;
    bool _sdlEvents = false;
    std::vector<IRuntimeClient*> _clients;
    int _dispatchDepth = 0;
    bool _quit = false;
    bool _active = true;
    bool _fingerDown = false;
    float _fingerX = 0, _fingerY = 0;
    int64_t _frames = 0;
    int64_t _framesDrawn = 0;
    // The next frame is drawn whatever the clients say (the first, after a resize or an uncovering).
    bool _redrawDue = true;
    int64_t _startMs = 0;
    int64_t _lastFrameMs = 0;
    double _nextFrameDue = 0;
    uint32_t _clearColor = 0x000000;
    std::function<void(int64_t)> _sleep;
    Script _script;
    size_t _nextStep = 0;
    // The cell step that is waiting for the board, or none; since when (script
    // time) and whether its long wait was logged.
    int _waitingLine = 0;
    int64_t _waitingSinceMs = 0;
    bool _waitLogged = false;
    std::vector<std::string> _pendingShots;
    bool _screenshotFailed = false;
    std::unique_ptr<FrameClock> _frameClock;
};

}  // namespace platform::runtime
