#pragma once
// The application: the start path from the view and the configurator to the
// running game, and the fixed-step main loop.
//
// Start path: initialize() stores the view and the configurator, copies the
// main-loop parameters and asks the view for the GPU scene. Once the scene's
// root exists the context is built with the configurator's modules and
// parameters (plus the analytics configuration and "stage") and started. When
// every module is ready, the file manager's root is set to the app's own
// folder and the preloader runs under its boot screen. When it completes the
// game object is created (the boot screen stays opaque for 5 s, then fades
// over 3 s) and the per-frame loop starts.
//
// A start-up failure is what stops the chain before the game object exists: a
// preloader failure it cannot get past, or a module that has not reported
// ready (for as long as it has not). startupFailed() then turns true and the
// boot screen (once that is up) shows the errors logged during start-up, the
// causes among them. Errors the chain goes on past (a store that cannot be
// opened, a damaged stand-in file) are log lines only.
//
// Main loop: on every frame the game's logic runs in whole steps of SKIP_TIME
// ms (at most MAX_FRAME_SKIP per frame, a larger backlog is dropped), then the
// game renders once with the factor (now + SKIP_TIME - next tick time) /
// SKIP_TIME, which the views clamp. Times come from platform::runtime::clock().
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/ApplicationMainLoopParameters.h"
#include "platform/data/Value.h"
#include "platform/events/Event.h"
#include "platform/log/Log.h"

namespace core::game {
class IGame;
}

namespace core::app {

class IApplicationConfigurator;
class IApplicationContext;
class ApplicationContext;
class IApplicationView;
namespace preloader {
class IApplicationPreloadManager;
}

class Application {
public:
    static inline int32_t TICKS_PER_SECOND = 30;
    static inline int32_t SKIP_TIME = 33;
    static inline int32_t MAX_FRAME_SKIP = 8;
    static inline bool USE_SIMPLE_GAME_LOOP = false;
    static inline double DT_FOR_SIMPLE_GAME_LOOP = 33;

    static constexpr std::string_view GAME_PARAM_APPCONTEXT = "game.parameter.appContext";
    static constexpr std::string_view GAME_PARAM_SCENE_ROOT = "game.parameter.sceneRoot";

    static constexpr double BOOT_SCREEN_HOLD_S = 5;
    static constexpr double BOOT_SCREEN_FADE_S = 3;

    enum class State { Created, Initialised, SceneReady, ContextInitialised, GameCreated, Running };

    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The one view and the one context of the run (null before initialize).
    static IApplicationView* view() { return _view; }
    static IApplicationContext* context() { return _context; }
    // Forgets the statics, so that a test can start a second application.
    static void resetStatics();

    // Starts everything; refuses empty arguments and a second application.
    void initialize(IApplicationView* view, IApplicationConfigurator* configurator);
    // The teardown: the loop and the game's destroy (while the services it
    // used still exist), the context (every module), the view; then the game is freed.
    void destroy();

    // Copies the parameters into the statics above.
    static void applyMainLoopParameters(const ApplicationMainLoopParameters& parameters);

    // Starts driving the game (not owned): the first step falls due SKIP_TIME from now.
    void startGameLoop(game::IGame* game);
    void stopGameLoop();
    bool isGameLoopRunning() const { return _loopGame != nullptr; }
    // The per-frame handler.
    void onEnterFrame();
    double nextGameTick() const { return _nextGameTick; }

    State state() const { return _state; }
    game::IGame* game() const { return _game.get(); }
    const std::shared_ptr<preloader::IApplicationPreloadManager>& preloader() const { return _preloaderManager; }
    bool startupFailed() const { return !startupFailure().empty(); }
    // What stopped the start-up chain (empty while nothing has).
    const std::string& startupFailure() const { return _startupFailure.empty() ? _stall : _startupFailure; }
    // Every error logged from initialize() until the game object exists.
    const std::vector<std::string>& startupErrors() const { return _startupErrors; }

protected:
    // Writes the analytics configuration into the module parameters before the
    // modules start; the framework writes none.
    virtual void setAnalyticsParams(platform::data::Dict& params);

private:
    // Disposes the panels still open (the app is ending).
    void disposePanels();
    void onSceneComplete(platform::events::Event& event);
    void initializeContext();
    void onContextInitialized(platform::events::Event& event);
    void onPreloaderComplete(platform::events::Event& event);
    void createGame();
    void startGame();
    void onStartupError(const std::string& text);
    void onPreloaderError(platform::events::Event& event);
    void onContextStalled(platform::events::Event& event);
    // The chain has stopped: the errors so far go onto the boot screen.
    void showStartupErrors();
    void stopWatchingStartup();

    static inline IApplicationView* _view = nullptr;
    static inline IApplicationContext* _context = nullptr;

    IApplicationConfigurator* _configurator = nullptr;
    std::unique_ptr<ApplicationContext> _ownContext;
    std::shared_ptr<preloader::IApplicationPreloadManager> _preloaderManager;
    std::unique_ptr<game::IGame> _game;
    State _state = State::Created;

    game::IGame* _loopGame = nullptr;
    double _nextGameTick = 0;

    platform::log::ObserverToken _errorWatch = 0;
    std::vector<std::string> _startupErrors;
    std::string _startupFailure;  // a failure the chain cannot get past
    std::string _stall;           // a module not ready yet; cleared once the context is
    bool _initialised = false;
};

}  // namespace core::app
