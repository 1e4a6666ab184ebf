/*
 * Carries the application from start to teardown as a chain of one-shot event handlers: each
 * removes its own listener, and the stages move `_state` on from scene to context, preloader and
 * game. A log observer runs beside the chain until the game object exists and collects errors for
 * the boot screen. From then on ENTER_FRAME drives the main loop. The view and the context are
 * static and shared by the whole process, so one application at a time can use them.
 */
#include "core/app/Application.h"

#include <algorithm>
#include <cmath>

#include "core/app/ApplicationContext.h"
#include "core/app/ApplicationContextEvent.h"
#include "core/app/IApplicationConfigurator.h"
#include "core/app/IApplicationView.h"
#include "core/app/IScreenResolutionResolver.h"
#include "core/app/preloader/ApplicationPreloaderView.h"
#include "core/app/preloader/IApplicationPreloadManager.h"
#include "core/assets/fileManager/IFileManager.h"
#include "core/common/logger/ErrorLog.h"
#include "core/common/logger/Logger.h"
#include "core/game/IGame.h"
#include "core/panels/panelManager/IPanelManager.h"
#include "platform/display/NativeStage.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/PlayEvents.h"
#include "platform/scene/Sprite.h"
#include "platform/tween/Juggler.h"
#include "util/CommonContextParams.h"

namespace core::app {

using common::logger::Logger;
using platform::events::Event;

namespace {
constexpr const char* LOG = "app";

}  // namespace

Application::Application() = default;

// Works with or without an earlier destroy(): the pointers that destroy() cleared make the
// matching steps here fall away.
Application::~Application() {
    // Panels still open go while the game and the services they use exist.
    disposePanels();
    // The observer captures `this`, so it must be gone before the object is.
    stopWatchingStartup();
    if (_view) _view->removeEventListener(Event::COMPLETE, this, &Application::onSceneComplete);
    if (_ownContext) {
        _ownContext->removeEventListener(ApplicationContextEvent::EVENT_CONTEXT_INITIALIZED, this,
                                         &Application::onContextInitialized);
        _ownContext->removeEventListener(ApplicationContextEvent::EVENT_CONTEXT_STALLED, this, &Application::onContextStalled);
    }
    if (_preloaderManager) {
        _preloaderManager->removeEventListener(Event::COMPLETE, this, &Application::onPreloaderComplete);
        _preloaderManager->removeEventListener(preloader::IApplicationPreloadManager::EVENT_ERROR, this,
                                               &Application::onPreloaderError);
        _preloaderManager->destroy();
    }
    if (_view && _view->nativeStage())
        _view->nativeStage()->removeEventListener(Event::ENTER_FRAME, platform::events::ListenerKey::of(this));
    // An instance that initialize() refused must not clear the pointers of the one that is
    // running.
    if (_initialised) {
        if (_context == _ownContext.get()) _context = nullptr;
        _view = nullptr;
    }
}

void Application::resetStatics() {
    _view = nullptr;
    _context = nullptr;
}

// SKIP_TIME is taken as given, not derived from TICKS_PER_SECOND. It must be above zero, since the
// fixed-step loop divides by it.
void Application::applyMainLoopParameters(const ApplicationMainLoopParameters& parameters) {
    TICKS_PER_SECOND = parameters.ticksPerSecond();
    SKIP_TIME = parameters.skipTime();
    MAX_FRAME_SKIP = parameters.maxFrameSkip();
    USE_SIMPLE_GAME_LOOP = parameters.useSimpleGameLoop();
    DT_FOR_SIMPLE_GAME_LOOP = parameters.dtForSimpleGameLoopMode();
}

void Application::initialize(IApplicationView* view, IApplicationConfigurator* configurator) {
    if (!view || !configurator) {
        common::logger::ErrorLog::add("Application was initialized with empty params");
        platform::log::error(LOG, "Application was initialized with empty params");
        return;
    }
    // `_view` is static, so a second instance is refused too, until destroy() or resetStatics()
    // clears it.
    if (_view) {
        common::logger::ErrorLog::add("Application was initialized again. Application can be initialized only once.");
        platform::log::error(LOG, "Application was initialized again. Application can be initialized only once.");
        return;
    }
    _initialised = true;
    // Installed after the refusals and before the first real step, so errors logged while the
    // scene is being set up are already caught.
    _errorWatch = platform::log::addObserver([this](const platform::log::Entry& e) {
        if (e.level == platform::log::Level::Error) onStartupError(e.text);
    });
    _view = view;
    _configurator = configurator;
    applyMainLoopParameters(configurator->getMainLoopParameters());
    _state = State::Initialised;
    // Listen first: a scene that completes inside initializeScene() would otherwise be missed.
    view->addEventListener(Event::COMPLETE, this, &Application::onSceneComplete);
    view->initializeScene();
}

// A repeated text is stored once. Errors are collected even while the start is going well, so that
// a later failure can show what came before it.
void Application::onStartupError(const std::string& text) {
    if (std::find(_startupErrors.begin(), _startupErrors.end(), text) != _startupErrors.end()) return;
    _startupErrors.push_back(text);
    if (startupFailed()) showStartupErrors();
}

void Application::onPreloaderError(Event& event) {
    // The first preloader failure is kept; later ones are ignored.
    if (!_startupFailure.empty()) return;
    const platform::data::Value& text = event.data()["text"];
    _startupFailure = text.isString() && !text.str().empty() ? text.str() : std::string("the preloader failed");
    showStartupErrors();
}

void Application::onContextStalled(Event& event) {
    const platform::data::Value& text = event.data()["text"];
    // A newer stall replaces the older text. It must not be empty, because startupFailed() tests
    // for an empty string.
    _stall = text.isString() && !text.str().empty() ? text.str() : std::string("a module has not reported ready");
    showStartupErrors();
}

void Application::showStartupErrors() {
    // The preload manager exists only once the context is ready; until then the errors wait in
    // `_startupErrors` for a later call.
    if (!_preloaderManager || !_preloaderManager->getView()) return;
    preloader::ApplicationPreloaderView& bootScreen = *_preloaderManager->getView();
    // Runs again for each new error, so texts already contained in the screen's text are skipped.
    for (const std::string& text : _startupErrors)
        if (bootScreen.errorText().find(text) == std::string::npos) bootScreen.showError(text);
}

// Zero stands for no observer, so the destructor's call after the one in createGame() does
// nothing.
void Application::stopWatchingStartup() {
    if (_errorWatch) platform::log::removeObserver(_errorWatch);
    _errorWatch = 0;
}

void Application::onSceneComplete(Event&) {
    _view->removeEventListener(Event::COMPLETE, this, &Application::onSceneComplete);
    _state = State::SceneReady;
    initializeContext();
}

void Application::setAnalyticsParams(platform::data::Dict&) {}

// Provider, modules and parameters must be in place before the context is initialised, and so must
// both listeners, as it may report ready within that call.
void Application::initializeContext() {
    _ownContext = std::make_unique<ApplicationContext>();
    _context = _ownContext.get();
    _context->setRealizationProvider(_configurator->getRealizationProvider());
    for (const auto& module : _configurator->getApplicationModules()) _context->addModule(module);
    // A reference to the configurator's own dictionary: the analytics values and the stage are
    // written into it, not into a copy.
    platform::data::Dict& params = _configurator->getModulesParameteres();
    setAnalyticsParams(params);
    const platform::data::Value stage = platform::data::Value::ref<platform::display::NativeStage>(_view->nativeStage());
    // Done ahead of `_context->initialize()`, so the resolver knows the stage before the modules
    // start.
    if (auto* resolver = _context->getRealization<IScreenResolutionResolver>()) resolver->setStage(stage);
    params.set(util::CommonContextParams::PARAM_STAGE, stage);
    _context->addEventListener(ApplicationContextEvent::EVENT_CONTEXT_INITIALIZED, this, &Application::onContextInitialized);
    _context->addEventListener(ApplicationContextEvent::EVENT_CONTEXT_STALLED, this, &Application::onContextStalled);
    _context->initialize(params);
}

void Application::onContextInitialized(Event&) {
    _context->removeEventListener(ApplicationContextEvent::EVENT_CONTEXT_INITIALIZED, this, &Application::onContextInitialized);
    _context->removeEventListener(ApplicationContextEvent::EVENT_CONTEXT_STALLED, this, &Application::onContextStalled);
    _stall.clear();  // the module was only slow
    _state = State::ContextInitialised;
    // Set before the preload manager is created, so its file requests already find the right root.
    if (auto* files = _context->getRealization<assets::fileManager::IFileManager>())
        files->setRootPath(platform::display::NativeStage::folderOf(_view->nativeStage()->url()));
    _preloaderManager = _configurator->getPreloadManager(*_context);
    _preloaderManager->addEventListener(Event::COMPLETE, this, &Application::onPreloaderComplete);
    _preloaderManager->addEventListener(preloader::IApplicationPreloadManager::EVENT_ERROR, this,
                                        &Application::onPreloaderError);
    // The screen goes on the stage before the preloader starts, so an error raised straight away
    // has somewhere to show.
    if (auto bootScreen = _preloaderManager->getView()) _view->nativeStage()->addChild(bootScreen);
    _preloaderManager->initialize();
}

void Application::onPreloaderComplete(Event&) {
    auto manager = _preloaderManager;  // alive until this handler returns
    manager->removeEventListener(Event::COMPLETE, this, &Application::onPreloaderComplete);
    manager->removeEventListener(preloader::IApplicationPreloadManager::EVENT_ERROR, this, &Application::onPreloaderError);
    // `_preloaderManager` stays set after this, because createGame() still asks it for the boot
    // screen to fade out.
    manager->destroy();
    createGame();
    startGame();
}

void Application::createGame() {
    Logger::log("--- Game instance creation started ---");
    if (auto bootScreen = _preloaderManager->getView()) {
        platform::display::NativeStage* stage = _view->nativeStage();
        auto tween = platform::tween::Juggler::main().tween(bootScreen, BOOT_SCREEN_FADE_S);
        tween->setDelay(BOOT_SCREEN_HOLD_S);
        tween->animate("alpha", 0);
        // Runs about 8 s later (5 s hold and 3 s fade), while the game is already going. The weak
        // pointer keeps the callback from prolonging the screen's life, and nothing happens if it
        // has gone.
        tween->onComplete([stage, weak = std::weak_ptr<preloader::ApplicationPreloaderView>(bootScreen)] {
            if (auto view = weak.lock()) {
                stage->removeChild(view.get());
                view->destroy();
            }
        });
    }
    if (auto* panels = _context->getRealization<panels::panelManager::IPanelManager>(); panels && _view->sceneView())
        panels->setDisplayContainer(*_view->sceneView(), _view->stageWidth(), _view->stageHeight());
    else
        platform::log::info(LOG, "no panel manager is offered: the scene root is not handed to one");
    platform::data::Dict gameParams;
    // Both parameters are references, so the context and the scene root must live as long as the
    // game uses them.
    gameParams.set(GAME_PARAM_APPCONTEXT, platform::data::Value::ref<IApplicationContext>(_context));
    gameParams.set(GAME_PARAM_SCENE_ROOT, platform::data::Value::ref<platform::scene::Sprite>(_view->sceneView().get()));
    _game = _configurator->createGame(gameParams);
    _state = State::GameCreated;
    Logger::log("--- Game instance creation finished ---");
    // Placed after the game's creation, so errors logged by its constructor still count as
    // start-up errors.
    stopWatchingStartup();
    platform::runtime::PlayEvents::emit("boot.done", {{"ms", platform::runtime::clock().nowMs()}});
}

// The loop is armed before the game's own start(). If the configurator made no game, `_loopGame`
// stays null and each frame returns at once.
void Application::startGame() {
    Logger::log("--- Game is starting now ---");
    startGameLoop(_game.get());
    if (platform::display::NativeStage* stage = _view->nativeStage())
        stage->addEventListener(Event::ENTER_FRAME, platform::events::ListenerKey::of(this), [this](Event&) { onEnterFrame(); });
    _state = State::Running;
    if (_game) _game->start();
}

void Application::destroy() {
    // The game lets go of the services first (its bus listeners, its panels),
    // while the modules that offer them still exist.
    stopGameLoop();
    disposePanels();
    if (_game) _game->destroy();
    if (_ownContext) _ownContext->destroy();
    // The destructor's disposePanels() then finds no context and leaves the destroyed one alone.
    if (_context == _ownContext.get()) _context = nullptr;
    if (_view && _view->nativeStage())
        _view->nativeStage()->removeEventListener(Event::ENTER_FRAME, platform::events::ListenerKey::of(this));
    if (_view) _view->dispose();
    _view = nullptr;
    // Freed last. The context object itself stays allocated until the destructor, so the reference
    // the game was given is valid up to here.
    _game.reset();
}

// Acts only while the static context is this application's own, so the panels of another
// application are left alone.
void Application::disposePanels() {
    if (!_context || !_ownContext || _context != _ownContext.get()) return;
    if (auto* panels = _context->getRealization<panels::panelManager::IPanelManager>()) panels->disposeAllPanels();
}

void Application::startGameLoop(game::IGame* game) {
    _loopGame = game;
    // At clock 1000 with SKIP_TIME 33 the tick becomes 1033.
    _nextGameTick = double(platform::runtime::clock().nowMs()) + SKIP_TIME;
}

void Application::stopGameLoop() { _loopGame = nullptr; }

void Application::onEnterFrame() {
    game::IGame* game = _loopGame;
    if (!game) return;
    const double now = double(platform::runtime::clock().nowMs());
    // A pause pins the tick to now: lag is 0, no fixed step runs, the render factor is 1, and no
    // backlog waits when play resumes. The simple loop below ignores this and still calls
    // updateLogic().
    if (game->isPaused()) _nextGameTick = now;
    // One logic step of fixed length per frame, however much time has passed, so game speed
    // follows the frame rate.
    if (USE_SIMPLE_GAME_LOOP) {
        game->updateLogic(DT_FOR_SIMPLE_GAME_LOOP);
        game->render(1);
        return;
    }
    const double lag = now - _nextGameTick;
    // With the tick at 1033 and now at 1100, lag is 67 and floor(67 / 33) gives 2 steps, which
    // move the tick to 1099. A tick still ahead gives a negative count, and the check below skips
    // the loop.
    const int64_t steps = std::min<int64_t>(int64_t(std::floor(lag / SKIP_TIME)), MAX_FRAME_SKIP);
    if (lag > 0 && steps > 0) {
        for (int64_t i = 0; i < steps; ++i) {
            game->updateLogic(SKIP_TIME);
            _nextGameTick += SKIP_TIME;
        }
        // A lag of 500 allows 15 steps but runs 8, or 264 ms; the 236 ms left exceed one step, so
        // the tick jumps to now. A remainder below one step is carried into the next frame.
        if (_nextGameTick + SKIP_TIME < now) _nextGameTick = now;  // the backlog beyond the steps is dropped
    }
    // The factor can pass 1, as a step waits for a full SKIP_TIME of lag: with the tick at 1033,
    // now 1050 gives 50 / 33, about 1.5.
    game->render((now + SKIP_TIME - _nextGameTick) / SKIP_TIME);
}

}  // namespace core::app
