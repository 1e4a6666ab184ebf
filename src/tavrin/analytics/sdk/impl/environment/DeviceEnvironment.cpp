/*
 * Collects the facts about device, window and session that analytics reports. The constructor
 * fixes the ids: user and device ids persist through the file system, while the app instance id is
 * new each time. Window and screen facts are read afresh on each call, and a stage that offers
 * IStageFacts takes precedence over SDL. Game play contexts are kept by id, with one id remembered
 * as current.
 */
#include "tavrin/analytics/sdk/impl/environment/DeviceEnvironment.h"

#include <SDL.h>
#include <sys/utsname.h>

#include <cstdlib>

#include "platform/crypto/Guid.h"
#include "platform/display/NativeStage.h"
#include "platform/log/Log.h"
#include "tavrin/analytics/sdk/impl/Trace.h"
#include "tavrin/analytics/sdk/impl/filesystem/DeviceFileSystem.h"

namespace tavrin::analytics::sdk::impl::environment {

using impl::model::ScreenOrientation;
using impl::model::WindowState;

namespace {
// The window the game draws in, when there is one.
SDL_Window* gameWindow() {
    // With SDL video not started there can be no window, so the GL query is skipped.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return nullptr;
    return SDL_GL_GetCurrentWindow();
}
}  // namespace

DeviceEnvironment::DeviceEnvironment(std::shared_ptr<const SessionInfo> sessionInfo, platform::data::Value stage,
                                     std::shared_ptr<impl::model::InputState> inputState,
                                     std::shared_ptr<filesystem::DeviceFileSystem> fileSystem)
    : _fileSystem(std::move(fileSystem)) {
    _sdk = std::string(SDK_PREFIX) + SDK_VERSION;
    _appInstanceId = platform::crypto::Guid::generate();
    _sessionId = sessionInfo && sessionInfo->sessionId() ? *sessionInfo->sessionId() : platform::crypto::Guid::generate();
    _userId = loadOrMakeId(USER_ID_ENTRY);
    _deviceId = loadOrMakeId(DEVICE_ID_ENTRY);
    if (sessionInfo) {
        _appId = sessionInfo->appId();
        _hostId = sessionInfo->hostId();
        _appVersion = sessionInfo->appVersion();
    }
    _stage = std::move(stage);
    _inputState = inputState ? std::move(inputState) : impl::model::InputState::Undefined();
}

bool DeviceEnvironment::plausibleId(const std::string& id) { return filesystem::DeviceFileSystem::validEntryName(id); }

// Gives back the stored id, or makes one and tries to save it. A missing entry, a value that is
// not text and an implausible id all lead to a new id. If saving fails, the new id is still
// returned, but it is not stored for the next run.
std::string DeviceEnvironment::loadOrMakeId(const char* entry) {
    std::string error;
    std::optional<api::StoredValue> stored;
    if (_fileSystem)
        stored = _fileSystem->read(entry, error);
    else
        error = "no file system";
    if (stored) {
        if (const auto* text = std::get_if<std::string>(&*stored); text && plausibleId(*text)) return *text;
        error = std::string(entry) + ".txt holds no id";
    }
    platform::log::info(Trace::LOG, std::string("DeviceEnvironment => loadData ") + entry + ": ERROR = " + error);
    std::string id = platform::crypto::Guid::generate();
    std::string writeError;
    if (!_fileSystem || !_fileSystem->write(entry, id, writeError))
        platform::log::warning(Trace::LOG, std::string("DeviceFileSystem => saveData ") + entry + ": ERROR = " +
                                               (_fileSystem ? writeError : std::string("no file system")));
    return id;
}

const IStageFacts* DeviceEnvironment::facts() const { return _stage.as<IStageFacts>(); }

// Without stage facts it asks SDL, except when the stage is a NativeStage with no window; then, as
// with no window at all, the state is Window.
const WindowState& DeviceEnvironment::windowState() {
    IStageFacts::Display display = IStageFacts::Display::Normal;
    if (const IStageFacts* f = facts()) {
        display = f->display();
    } else if (SDL_Window* w = (!_stage.as<platform::display::NativeStage>() ||
                                 _stage.as<platform::display::NativeStage>()->hasWindow())
                                    ? gameWindow()
                                    : nullptr) {
        const Uint32 flags = SDL_GetWindowFlags(w);
        // Minimized is tested first, so it wins if both flags are set.
        if (flags & SDL_WINDOW_MINIMIZED)
            display = IStageFacts::Display::Minimized;
        else if (flags & SDL_WINDOW_MAXIMIZED)
            display = IStageFacts::Display::Maximized;
    }
    switch (display) {
        case IStageFacts::Display::Maximized: _windowState = &WindowState::Filled(); break;
        case IStageFacts::Display::Minimized: _windowState = &WindowState::Snapped(); break;
        default: _windowState = &WindowState::Window(); break;
    }
    return *_windowState;
}

// A stage without facts counts as Default and so gives Portrait; None is left for values outside
// the four cases.
const ScreenOrientation& DeviceEnvironment::screenOrientation() const {
    const IStageFacts* f = facts();
    switch (f ? f->orientation() : IStageFacts::Orientation::Default) {
        case IStageFacts::Orientation::Default: return ScreenOrientation::Portrait();
        case IStageFacts::Orientation::RotatedRight: return ScreenOrientation::Landscape();
        case IStageFacts::Orientation::RotatedLeft: return ScreenOrientation::LandscapeFlipped();
        case IStageFacts::Orientation::UpsideDown: return ScreenOrientation::PortraitFlipped();
        default: return ScreenOrientation::None();
    }
}

std::string DeviceEnvironment::os() const {
    utsname u{};
    if (uname(&u) != 0) return "Linux";
    return std::string(u.sysname) + " " + u.release;
}

// With no stage facts, native stage or SDL window, both sizes stay 0 and the text is "0x0".
std::string DeviceEnvironment::screenResolution() const {
    int w = 0, h = 0;
    if (const IStageFacts* f = facts()) {
        w = f->width();
        h = f->height();
    } else if (const auto* native = _stage.as<platform::display::NativeStage>()) {
        // The window's size; headless, the size asked for.
        w = native->stageWidth();
        h = native->stageHeight();
    } else if (SDL_Window* win = gameWindow()) {
        SDL_GetWindowSize(win, &w, &h);
    }
    return std::to_string(w) + "x" + std::to_string(h);
}

// Keeps what comes before the first underscore, dot or at sign, in lower case: "de_DE.UTF-8" gives
// "de". The C locale names no language, so "C.UTF-8" is cut to "C" and becomes "en".
std::string DeviceEnvironment::languageOf(const std::string& locale) {
    std::string code = locale.substr(0, locale.find_first_of("_.@"));
    if (code.empty() || code == "C" || code == "POSIX") return "en";
    for (char& c : code)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return code;
}

// Takes the first variable that is set and not empty, in the POSIX order of precedence; with none,
// the answer is "en".
std::string DeviceEnvironment::language() const {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(name); v && *v) return languageOf(v);
    return languageOf("");
}

std::string DeviceEnvironment::player() const {
    SDL_version v{};
    // Asks the SDL library in use at run time, which can differ from the headers compiled against.
    SDL_GetVersion(&v);
    return "Desktop version=" + std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.patch);
}

void DeviceEnvironment::setGamePlayContext(std::shared_ptr<GamePlayContext> context) {
    if (!context) return;
    _gamePlayId = context->gamePlayId();
    // The key is taken before the assignment moves context away. A context whose id is already
    // present replaces the earlier one.
    _contexts[context->gamePlayId()] = std::move(context);
}

// Without an id, looks up the current context; gives null if there is no current one or the id is
// unknown.
std::shared_ptr<GamePlayContext> DeviceEnvironment::getGamePlayContext(const Text& gamePlayId) const {
    const Text& key = gamePlayId ? gamePlayId : _gamePlayId;
    if (!key) return nullptr;
    auto it = _contexts.find(*key);
    return it == _contexts.end() ? nullptr : it->second;
}

// Only forgets which context is current, and only if the id matches; the context stays in
// _contexts and can still be found by its id.
void DeviceEnvironment::clearGamePlayContext(const Text& gamePlayId) {
    if (gamePlayId == _gamePlayId) _gamePlayId.reset();
}

}  // namespace tavrin::analytics::sdk::impl::environment
