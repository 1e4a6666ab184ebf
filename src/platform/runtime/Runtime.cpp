/*
 * Drives the game's frame loop and passes input, timing and drawing on to the registered clients.
 * SDL events and script steps meet in the same touch and key methods, so clients cannot tell them
 * apart. Every client call goes through forEachClient, which lets clients be added or removed
 * while a call is running. open() must come before run() for folders, settings, script and window
 * to be in place; run() then repeats runFrame() and paces it.
 */
#include "platform/runtime/Runtime.h"

#include <SDL.h>

#include <algorithm>
#include <filesystem>

#include "platform/log/Log.h"
#include "platform/runtime/KeyMap.h"
#include "platform/runtime/LoopQueue.h"
#include "platform/runtime/PlayEvents.h"
#include "platform/runtime/PngWriter.h"

namespace platform::runtime {

namespace {
constexpr const char* CHANNEL = "runtime";

// Called by tapCell only for the answers that make a step wait, so the default branch stands for
// Busy.
const char* waitReason(BoardCells::Answer answer) {
    switch (answer) {
        case BoardCells::Answer::NoBoard: return "no level is on screen";
        case BoardCells::Answer::Covered:
            return "a panel lies over the level (a banner or popup that stays until it is tapped)";
        case BoardCells::Answer::Ended: return "the level is over";
        default: return "the board is still moving (or the level fading in, or a tutorial bubble coming or closing)";
    }
}
}  // namespace

Runtime::Runtime(LaunchOptions options, const IClock* clock)
    : _options(std::move(options)), _clock(clock), _sleep([](int64_t ms) { SDL_Delay(static_cast<Uint32>(ms)); }) {}

Runtime::~Runtime() {
    if (!_options.events.empty()) PlayEvents::close();
    // The process clock must stop pointing at the frame clock before the member that owns it is
    // destroyed.
    if (_frameClock) setClock(nullptr);
    _window.reset();
    if (_sdlEvents) SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

void Runtime::open() {
    _folders = Folders::resolve(_options);
    log::info(CHANNEL, "package folder " + _folders.packageDir);
    log::info(CHANNEL, "data folder " + _folders.dataDir);
    const std::string packageSettings = (std::filesystem::path(_folders.packageDir) / Settings::FILE_NAME).string();
    _settings = Settings::loadWithOverride(packageSettings, _options.settingsFile);
    log::info(CHANNEL, std::to_string(_settings.size()) + " setting(s) from " + packageSettings +
                           (_options.settingsFile.empty() ? "" : ", overridden by " + _options.settingsFile));
    if (!_options.script.empty()) {
        try {
            setScript(Script::load(_options.script));
        } catch (const ScriptError& e) {
            throw RuntimeError(e.what());
        }
        // A clock passed to the constructor wins: the script then follows that clock and no frame
        // clock is installed.
        if (!_clock) {
            _frameClock = std::make_unique<FrameClock>();
            setClock(_frameClock.get());
            _clock = _frameClock.get();
            log::info(CHANNEL, "scripted run: the clock moves 1000/60 ms per frame");
        }
    }
    // Comes after the frame clock is installed, because PlayEvents::open reads the process clock
    // for its start time. Opened earlier, the event stamps would subtract a time taken from a
    // different clock.
    if (!_options.events.empty()) {
        std::string error;
        if (!PlayEvents::open(_options.events, &error)) throw RuntimeError(error);
    }
    // The event subsystem also turns SIGINT/SIGTERM into a quit event.
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
        throw RuntimeError(std::string("cannot start SDL events: ") + SDL_GetError());
    }
    _sdlEvents = true;
    if (_options.headless) {
        log::info(CHANNEL, "headless: no window, no GL, no audio device");
        return;
    }
    GLWindow::Config config;
    config.width = _options.width;
    config.height = _options.height;
    config.samples = _options.antiAliasing;
    std::string error;
    _window = GLWindow::open(config, &error);
    if (!_window) throw RuntimeError(error);
}

void Runtime::addClient(IRuntimeClient* client) {
    // Null is refused because a null slot in the list means a client removed during a dispatch. A
    // client already in the list is not added twice, so it hears each call once.
    if (!client || std::find(_clients.begin(), _clients.end(), client) != _clients.end()) return;
    _clients.push_back(client);
}

void Runtime::removeClient(IRuntimeClient* client) {
    auto it = std::find(_clients.begin(), _clients.end(), client);
    if (it == _clients.end()) return;
    // Erasing here would shift later clients down one place and the running loop would skip one of
    // them.
    if (_dispatchDepth > 0) {
        *it = nullptr;  // compacted once the dispatch is over
    } else {
        _clients.erase(it);
    }
}

// Calls may nest, for example when a client's onFrame leads to another dispatch, so the depth
// counter lets only the outermost one compact the list. The count is taken up front, which leaves
// clients added meanwhile for the next dispatch. Indexing, unlike iterators, survives the vector
// growing during a call.
void Runtime::forEachClient(const std::function<void(IRuntimeClient&)>& call) {
    ++_dispatchDepth;
    const size_t count = _clients.size();
    for (size_t i = 0; i < count; ++i) {
        if (_clients[i]) call(*_clients[i]);
    }
    if (--_dispatchDepth == 0) _clients.erase(std::remove(_clients.begin(), _clients.end(), nullptr), _clients.end());
}

void Runtime::setScript(Script script) {
    _script = std::move(script);
    _nextStep = 0;
}

int Runtime::run() {
    _nextFrameDue = static_cast<double>(now());
    while (!_quit) {
        runFrame();
        if (_quit) break;
        _nextFrameDue += FRAME_MS;
        const int64_t t = now();
        if (_nextFrameDue < static_cast<double>(t)) {
            _nextFrameDue = static_cast<double>(t);  // fell behind: never race to catch up
        } else {
            // On the frame clock the due time and the clock advance by the same step, so less than
            // 1 ms remains, which truncates to 0 and skips the sleep.
            const auto wait = static_cast<int64_t>(_nextFrameDue - static_cast<double>(t));
            if (wait > 0) _sleep(wait);
        }
    }
    log::info(CHANNEL, "quit after " + std::to_string(_frames) + " frame(s), " + std::to_string(_framesDrawn) +
                           " drawn");
    return _screenshotFailed ? 1 : 0;
}

void Runtime::runFrame() {
    const int64_t t = now();
    // The first frame reports 0 ms elapsed and starts script time, so the time spent loading
    // before run() counts towards neither.
    if (_frames == 0) {
        _startMs = t;
        _lastFrameMs = t;
    }
    const int64_t elapsed = t - _lastFrameMs;
    _lastFrameMs = t;

    pumpEvents();
    // Input goes first, so what it changes in the clients can be drawn in this same frame.
    playScript(t - _startMs);
    LoopQueue::main().runTurn();
    forEachClient([&](IRuntimeClient& c) { c.onFrame(elapsed); });
    render();
    ++_frames;
    // Moves only at the end, so everything in one frame reads the same frame-clock time.
    if (_frameClock) _frameClock->advanceFrame();
    if (_options.frames > 0 && _frames >= _options.frames) _quit = true;
}

void Runtime::render() {
    // Tells whether this is the final frame before runFrame has counted it. With a limit of 3, the
    // third frame arrives with _frames at 2, and 2 + 1 >= 3 holds. A quit from an event, the
    // script or onFrame is already visible in _quit.
    const bool last = _quit || (_options.frames > 0 && _frames + 1 >= _options.frames);
    if (!_window) {
        // These shots are dropped with a warning and do not set _screenshotFailed, so they leave
        // the exit status alone.
        for (const std::string& name : _pendingShots) log::warning(CHANNEL, "no screenshot when headless: " + name);
        _pendingShots.clear();
        return;
    }
    // A due screenshot forces a draw even when no client has changed, since it is read from the
    // buffer drawn below.
    const bool shotDue = !_pendingShots.empty() ||
                         (last && (!_options.screenshot.empty() || !_options.screenshotDir.empty()));
    bool wanted = shotDue || _redrawDue;
    // Once one client says yes, the others are no longer asked.
    if (!wanted) forEachClient([&](IRuntimeClient& c) { wanted = wanted || c.needsRedraw(); });
    if (!wanted) return;  // nothing new to show: the window keeps the last frame
    // Cleared before the clients draw, so a resize or new clear colour raised inside onRender
    // still causes another draw next frame.
    _redrawDue = false;
    ++_framesDrawn;
    _window->makeCurrent();
    // Splits 0xRRGGBB into channels from 0 to 1: 0xFF8000 gives 1.0, about 0.502 and 0.0.
    _window->clear(((_clearColor >> 16) & 0xFF) / 255.0f, ((_clearColor >> 8) & 0xFF) / 255.0f,
                   (_clearColor & 0xFF) / 255.0f, 1.0f);
    forEachClient([](IRuntimeClient& c) { c.onRender(); });

    const std::string dir = _options.screenshotDir.empty() ? "." : _options.screenshotDir;
    // Shots are taken after all clients have drawn and before the swap, because the back buffer's
    // contents are undefined after it.
    for (const std::string& name : _pendingShots) writeScreenshot((std::filesystem::path(dir) / (name + ".png")).string());
    _pendingShots.clear();
    if (last) {
        if (!_options.screenshot.empty()) writeScreenshot(_options.screenshot);
        if (!_options.screenshotDir.empty()) {
            // Numbered from 1: when the third frame is the last, the file is frame-3.png.
            writeScreenshot((std::filesystem::path(dir) / ("frame-" + std::to_string(_frames + 1) + ".png")).string());
        }
    }
    _window->swap();
}

bool Runtime::writeScreenshot(const std::string& path) {
    if (!_window) {
        log::warning(CHANNEL, "no screenshot when headless: " + path);
        _screenshotFailed = true;
        return false;
    }
    std::error_code ec;
    const auto parent = std::filesystem::path(path).parent_path();
    // An error here is not reported by itself; if the folder is still absent, opening the file
    // fails and that message is logged.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    std::string error;
    if (!PngWriter::write(path, _window->readPixels(), &error)) {
        log::error(CHANNEL, error);
        _screenshotFailed = true;
        return false;
    }
    log::info(CHANNEL, "screenshot written: " + std::filesystem::absolute(path).string());
    return true;
}

void Runtime::pumpEvents() {
    if (!_sdlEvents) return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) handleEvent(event);
}

void Runtime::handleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT: _quit = true; break;
        case SDL_MOUSEBUTTONDOWN:
            // Only the left button acts as the finger; the others are ignored.
            if (e.button.button == SDL_BUTTON_LEFT) touch(TouchPhase::Began, e.button.x, e.button.y);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT) touch(TouchPhase::Ended, e.button.x, e.button.y);
            break;
        case SDL_MOUSEMOTION:
            touch(_fingerDown ? TouchPhase::Moved : TouchPhase::Hover, e.motion.x, e.motion.y);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat) break;  // a held key is one press
            const uint32_t code = KeyMap::codeFor(e.key.keysym.sym);
            // Code 0 marks a key without a mapping, which is not passed on.
            if (code != 0) key(e.type == SDL_KEYDOWN, code);
            break;
        }
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED: activate(); break;
                case SDL_WINDOWEVENT_FOCUS_LOST: deactivate(); break;
                case SDL_WINDOWEVENT_SIZE_CHANGED: resize(e.window.data1, e.window.data2); break;
                case SDL_WINDOWEVENT_EXPOSED: _redrawDue = true; break;  // uncovered: its pixels may be gone
                default: break;
            }
            break;
        default: break;
    }
}

// Keeps the phases consistent for the clients, whatever the source sends. A second Began or an
// Ended without a finger down is dropped, a Moved with no finger down becomes Hover, and a Hover
// with one down becomes Moved. _fingerDown changes before the dispatch, so a client asking
// fingerDown() inside onTouch sees the new state.
void Runtime::touch(TouchPhase phase, float x, float y) {
    switch (phase) {
        case TouchPhase::Began:
            if (_fingerDown) return;  // one finger only
            _fingerDown = true;
            break;
        case TouchPhase::Moved:
            if (!_fingerDown) phase = TouchPhase::Hover;
            break;
        case TouchPhase::Ended:
            if (!_fingerDown) return;
            _fingerDown = false;
            break;
        case TouchPhase::Hover:
            if (_fingerDown) phase = TouchPhase::Moved;
            break;
    }
    // Remembered so that deactivate() can lift the finger at its last place.
    _fingerX = x;
    _fingerY = y;
    forEachClient([&](IRuntimeClient& c) { c.onTouch(phase, x, y); });
}

void Runtime::key(bool down, uint32_t code) {
    forEachClient([&](IRuntimeClient& c) { c.onKey(down, code); });
}

void Runtime::activate() {
    if (_active) return;
    _active = true;
    forEachClient([](IRuntimeClient& c) { c.onActivate(); });
}

void Runtime::deactivate() {
    if (!_active) return;
    // A finger held when the window loses focus would never see its button
    // come up: it is lifted where it was.
    if (_fingerDown) touch(TouchPhase::Ended, _fingerX, _fingerY);
    // Set after the lift, so clients receive the Ended touch while still active and onDeactivate
    // follows it.
    _active = false;
    forEachClient([](IRuntimeClient& c) { c.onDeactivate(); });
}

void Runtime::size(int& width, int& height) const {
    if (_window) {
        _window->size(width, height);
    } else {
        width = _options.width;
        height = _options.height;
    }
}

void Runtime::resize(int width, int height) {
    if (_window) _window->resetViewport();
    _redrawDue = true;
    forEachClient([&](IRuntimeClient& c) { c.onResize(width, height); });
}

void Runtime::tapNamed(const std::string& name) {
    float x = 0, y = 0;
    bool found = false;
    // forEachClient cannot stop early, so the flag makes the first client that finds the name win.
    forEachClient([&](IRuntimeClient& c) {
        if (!found) found = c.locateNamed(name, x, y);
    });
    if (!found) {
        log::error(CHANNEL, "tap: no visible, touchable display object is named " + name);
        return;
    }
    log::info(CHANNEL, "tap " + name + " at (" + std::to_string(int(x)) + ", " + std::to_string(int(y)) + ")");
    touch(TouchPhase::Began, x, y);
    touch(TouchPhase::Ended, x, y);
}

// Returns true when the step is finished, whether tapped or given up as outside the board, and
// false when playScript must try it again next frame.
bool Runtime::tapCell(const ScriptStep& step, int64_t runMs) {
    using Answer = BoardCells::Answer;
    float x = 0, y = 0;
    Answer answer = Answer::NoBoard;
    forEachClient([&](IRuntimeClient& c) {
        // The first client that has a board decides; clients answering NoBoard are passed over.
        if (answer == Answer::NoBoard) answer = c.locateCell(step.col, step.row, x, y);
    });
    const std::string cell = std::to_string(step.col) + " " + std::to_string(step.row);
    switch (answer) {
        case Answer::NoBoard:
        case Answer::Busy:
        case Answer::Covered:
        case Answer::Ended:
            // The script line identifies the waiting step, so retries keep the original start time
            // while a different step begins a new wait. A wait that began at 2000 ms is logged
            // once, on the first frame at or after 12000 ms.
            if (_waitingLine != step.line) {
                _waitingLine = step.line;
                _waitingSinceMs = runMs;
                _waitLogged = false;
            }
            if (!_waitLogged && runMs - _waitingSinceMs >= CELL_WAIT_LOG_MS) {
                _waitLogged = true;
                log::warning(CHANNEL, "cell " + cell + " (script line " + std::to_string(step.line) + ") has waited " +
                                          std::to_string(CELL_WAIT_LOG_MS / 1000) + " s: " + waitReason(answer) +
                                          "; the steps after it wait too");
            }
            return false;
        case Answer::OutOfBoard:
            // A cell outside the board would never become ready, so it is logged and the script
            // moves on.
            log::error(CHANNEL, "cell: " + cell + " is not a cell of the board on screen");
            break;
        case Answer::Ready:
            log::info(CHANNEL, "cell " + cell + " at (" + std::to_string(int(x)) + ", " + std::to_string(int(y)) + ")");
            touch(TouchPhase::Began, x, y);
            touch(TouchPhase::Ended, x, y);
            break;
    }
    // Script lines count from 1, so 0 means that no step is waiting.
    _waitingLine = 0;
    return true;
}

void Runtime::playScript(int64_t runMs) {
    using Kind = ScriptStep::Kind;
    const auto& steps = _script.steps();
    // Every step that has come due runs in this frame, in script order. If a cell step due at 1000
    // waits until 3000, steps timed 1500 and 2500 follow it in the same frame.
    while (_nextStep < steps.size() && steps[_nextStep].atMs <= runMs) {
        const ScriptStep& s = steps[_nextStep++];
        switch (s.kind) {
            case Kind::Down: touch(TouchPhase::Began, s.x, s.y); break;
            case Kind::Move: touch(TouchPhase::Moved, s.x, s.y); break;
            case Kind::Up: touch(TouchPhase::Ended, s.x, s.y); break;
            case Kind::Hover: touch(TouchPhase::Hover, s.x, s.y); break;
            case Kind::Key:
                // Press and release both reach the clients within one frame.
                key(true, s.code);
                key(false, s.code);
                break;
            case Kind::KeyDown: key(true, s.code); break;
            case Kind::KeyUp: key(false, s.code); break;
            // Only queued here: render() takes the shot later in this frame, after the effects of
            // the input have been drawn.
            case Kind::Screenshot: _pendingShots.push_back(s.name); break;
            case Kind::Tap: tapNamed(s.name); break;
            case Kind::Cell:
                if (!tapCell(s, runMs)) {
                    --_nextStep;  // this step and the ones after it wait for the board
                    return;
                }
                break;
            // Does not end the loop: other due steps still run and the frame is still rendered, as
            // the last one.
            case Kind::Quit: _quit = true; break;
        }
    }
}

}  // namespace platform::runtime
