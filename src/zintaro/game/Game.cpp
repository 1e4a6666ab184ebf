/*
 * Drives the application through a state machine made in start. State-change requests arrive as
 * bus events and onGameStateEventHandler turns them into transitions, while onStateChanged reports
 * each finished one as a play event. Stage events feed the sound manager and the Back key, and
 * ticks and frames go to the current state only when it is the level's GameState. A direct level
 * takes the same event route as a player's clicks, so it needs the listeners and the machine in
 * place first.
 */
#include "zintaro/game/Game.h"

#include <map>

#include "core/analytic/IAnalyticManager.h"
#include "core/app/IApplicationContext.h"
#include "core/eventbus/IQovEventBus.h"
#include "core/fsm/FSMEvent.h"
#include "core/fsm/IFSM.h"
#include "core/fsm/IFSMConfiguration.h"
#include "core/fsm/IFSMFactory.h"
#include "core/sounds/ISoundManager.h"
#include "platform/display/NativeStage.h"
#include "platform/log/Log.h"
#include "platform/page/PageBridge.h"
#include "platform/runtime/KeyCodes.h"
#include "platform/runtime/PlayEvents.h"
#include "platform/scene/KeyboardEvent.h"
#include "zintaro/analytics/AnalyticsTags.h"
#include "zintaro/analytics/PageViews.h"
#include "zintaro/app/StorageManager.h"
#include "zintaro/game/fsm/AppFsmChangeStateEvent.h"
#include "zintaro/game/fsm/AppFsmConfiguration.h"
#include "zintaro/game/fsm/states/GameState.h"
#include "zintaro/game/fsm/states/InitializeState.h"
#include "zintaro/game/fsm/states/IntroState.h"
#include "zintaro/game/fsm/states/LevelSelectState.h"
#include "zintaro/game/settings/DataAccessor.h"
#include "zintaro/game/settings/EventBusConstants.h"
#include "zintaro/gameplay/board/score/ScoreAggregator.h"
#include "zintaro/gameplay/core/GuiEvent.h"

namespace zintaro::game {

namespace {
constexpr const char* LOG = "app";
using platform::data::Value;
using settings::EventBusConstants;
}  // namespace

Game::Game(const platform::data::Dict& gameParams) : BaseGame(gameParams) {
    if (const Value* config = gameParams.find(GAME_PARAM_FSM_CONFIG)) {
        // Keeps a copy of the Value beside the raw pointer, so that the pointer does not depend on
        // the caller's dictionary living on.
        _fsmConfigHolder = *config;
        _fsmConfig = config->as<core::fsm::IFSMConfiguration>();
    }
}

Game::~Game() { destroy(); }

// Null when the stage is missing or of another kind, so callers test the result before use.
platform::display::NativeStage* Game::nativeStage() const { return _stage.as<platform::display::NativeStage>(); }

void Game::start() {
    BaseGame::start();
    // The base class's start runs on each call, the rest only on the first. The flag is set before
    // the checks below, so a start that fails them is not tried again.
    if (_started) return;
    _started = true;
    if (!_context || !_fsmConfig) {
        platform::log::error(LOG, "the game object has no application context or no state-machine configuration: nothing starts");
        return;
    }
    _eventBus = _context->getRealization<core::eventbus::IQovEventBus>();
    if (_eventBus) {
        _eventBus->addEventClassListener<fsm::AppFsmChangeStateEvent>(this, &Game::onGameStateEventHandler);
        _eventBus->addEventClassListener<core::fsm::FSMEvent>(this, &Game::onStateChanged);
    }
    if (auto* factory = _context->getRealization<core::fsm::IFSMFactory>()) {
        // The first state is reported by hand, and before createFSM, so that it precedes any state
        // the machine moves on to while it is being made.
        platform::runtime::PlayEvents::emit("app.state", {{"state", _fsmConfig->getInitialState()->name()}});
        _fsm = factory->createFSM(fsm::AppFsmConfiguration::FSM_NAME, *_fsmConfig);
    } else {
        platform::log::error(LOG, "no state-machine factory: the app state machine is not made");
    }
    _soundManager = _context->getRealization<core::sounds::ISoundManager>();
    _storageManager = std::make_unique<app::StorageManager>(*_context);
    if (auto* stage = nativeStage()) {
        stage->addEventListener(platform::events::Event::ACTIVATE, this, &Game::onActivate);
        stage->addEventListener(platform::events::Event::DEACTIVATE, this, &Game::onDeactivate);
        stage->addEventListener(platform::scene::KeyboardEvent::KEY_DOWN, this, &Game::handleKeyDown);
    }
    analytics::PageViews::send(*_context, analytics::AnalyticsTags::PAGE_GAME_LOAD,
                               Value::map({{analytics::AnalyticsTags::KEY_PAGE, analytics::AnalyticsTags::PAGE_GAME_LOAD}}));
    if (auto* analyticsManager = _context->getRealization<core::analytic::IAnalyticManager>()) {
        const std::optional<std::string> source = getRefSource();
        // "RefSource" is sent even when no source was found, with an empty Value in its place.
        analyticsManager->beginSession(Value::map({{"RefSource", source ? Value(*source) : Value()}}));
    }
    // Runs last because it works by dispatching events that this object's own listeners and state
    // machine must answer.
    if (_directLevel >= 0 && _fsm && _eventBus) openDirectLevel();
}

void Game::setDirectLevel(int level, std::optional<uint64_t> seed) {
    _directLevel = level;
    _directSeed = seed;
}

// start calls this only for a level of 0 or more, so the cast to size_t below never meets a
// negative number. Without a level system the count is 0 and every level is refused.
void Game::openDirectLevel() {
    auto& data = settings::DataAccessor::instance();
    const size_t count = data.levelSystem() ? data.levelSystem()->levels().size() : 0;
    if (size_t(_directLevel) >= count) {
        platform::log::error(LOG, std::string(fsm::states::InitializeState::LEVELS_FILE) + ": level " +
                                      std::to_string(_directLevel) + " does not exist (the file holds " +
                                      std::to_string(count) + " levels)");
        return;
    }
    platform::log::info(LOG, "level " + std::to_string(_directLevel) + " opens" +
                                 (_directSeed ? " with the rules seeded " + std::to_string(*_directSeed) : std::string()));
    // The state request sent further down carries only a state name, so the level number travels
    // through the global game data.
    data.setCurrentLevel(_directLevel);
    data.scoreAggregator().reset();
    // Handed over before the dispatches, because GameState is entered inside the last of them.
    fsm::states::GameState::seedNextLevel(_directSeed);
    // Through the title's Play, as a player goes: it closes the title panel
    // and leads on to level select.
    _eventBus->dispatchSceneEventWith(gameplay::core::GuiEvent::IntroPlayButtonClicked);
    // Relies on the dispatch having run its handlers before returning: if the Play click worked,
    // the machine is already in level select. If not, the game stays in whatever state it has
    // reached and no level opens.
    core::fsm::IState* current = _fsm->getCurrentState();
    if (!current || current->name() != std::string_view(fsm::states::LevelSelectState::Name)) {
        platform::log::error(LOG, "level " + std::to_string(_directLevel) +
                                      " does not open: the title did not lead on to level select");
        return;
    }
    // The event's type is the name of the target state; onGameStateEventHandler receives it and
    // passes it to goToState.
    fsm::AppFsmChangeStateEvent toLevel(fsm::states::GameState::Name);
    _eventBus->dispatchEvent(toLevel);
}

void Game::onGameStateEventHandler(fsm::AppFsmChangeStateEvent& event) {
    // Requests that arrive before createFSM has returned are dropped here.
    if (!_fsm) return;
    core::fsm::IState* current = _fsm->getCurrentState();
    // A request for the state already current is ignored, so that state is not left and entered
    // again.
    if (current && current->name() == event.type()) return;
    _fsm->goToState(event.type());
}

void Game::onStateChanged(core::fsm::FSMEvent& event) {
    // The listener is bound to the event class, so it also hears other phases of a change and
    // other machines; only a finished change of the app's own machine is reported.
    if (event.type() != core::fsm::FSMEvent::AFTER_STATE_CHANGE || event.fsmName != fsm::AppFsmConfiguration::FSM_NAME ||
        !event.toState)
        return;
    platform::runtime::PlayEvents::emit("app.state", {{"state", event.toState->name()}});
}

void Game::handleKeyDown(platform::events::Event& event) {
    auto* key = dynamic_cast<platform::scene::KeyboardEvent*>(&event);
    if (!key || key->keyCode() != platform::runtime::KEY_BACK || !_fsm) return;
    core::fsm::IState* current = _fsm->getCurrentState();
    // On the title the key is left alone, so the system's default Back action applies. In other
    // states the key is used up, whether or not a bus exists to carry the UI event.
    if (!current || current->name() == fsm::states::IntroState::Name) return;
    if (_eventBus)
        _eventBus->dispatchSceneEventWith(EventBusConstants::UI_EVENT_BACK_BUTTON_PRESSED, {}, EventBusConstants::TOPIC_UI);
    key->preventDefault();
    key->stopPropagation();
}

// The counterpart of onDeactivate: both act on all sound types, and both do nothing without a
// sound manager.
void Game::onActivate(platform::events::Event&) {
    if (_soundManager) _soundManager->resumeAllSounds(core::sounds::ISoundManager::TYPE_ALL);
}

void Game::onDeactivate(platform::events::Event&) {
    if (_soundManager) _soundManager->pauseAllSounds(core::sounds::ISoundManager::TYPE_ALL);
}

void Game::updateLogic(double dt) {
    if (!_fsm) return;
    core::fsm::IState* current = _fsm->getCurrentState();
    // The name test picks out the level state and the cast then gives access to its updateLogic;
    // in other states the tick is dropped. render follows the same pattern.
    if (current && current->name() == fsm::states::GameState::Name)
        if (auto* state = dynamic_cast<fsm::states::GameState*>(current)) state->updateLogic(dt);
}

void Game::render(double factor) {
    if (!_fsm) return;
    core::fsm::IState* current = _fsm->getCurrentState();
    if (current && current->name() == fsm::states::GameState::Name)
        if (auto* state = dynamic_cast<fsm::states::GameState*>(current)) state->render(factor);
}

// Gives no source when there is no usable page or when the page's answer is not a string.
std::optional<std::string> Game::getRefSource() const {
    platform::page::IPageBridge* page = platform::page::current();
    if (!page || !page->available()) return std::nullopt;
    const Value location = page->call("window.location.href.toString", {});
    if (!location.isString()) return std::nullopt;
    return refSourceOf(location.str());
}

// Reads the text after the last '?' as key=value pairs. For "page?ref=a&rs=b" the map holds ref=a
// and rs=b, and the result is "b" because "rs" is looked up first.
std::optional<std::string> Game::refSourceOf(std::string_view location) {
    const size_t query = location.rfind('?');
    if (query == std::string_view::npos) return std::nullopt;
    std::map<std::string, std::string, std::less<>> values;
    std::string_view rest = location.substr(query + 1);
    while (true) {
        const size_t amp = rest.find('&');
        // For the last pair `amp` is npos, and substr then takes all that remains.
        const std::string_view pair = rest.substr(0, amp);
        const size_t eq = pair.find('=');
        // A pair without '=' is skipped. The value ends at a second '=', so "ref=a=b" yields "a",
        // and a repeated key keeps its last value.
        if (eq != std::string_view::npos) {
            std::string_view value = pair.substr(eq + 1);
            value = value.substr(0, value.find('='));
            values[std::string(pair.substr(0, eq))] = std::string(value);
        }
        if (amp == std::string_view::npos) break;
        rest = rest.substr(amp + 1);
    }
    // The order of this list is the order of preference, whatever the order in the query.
    for (const char* key : {"rs", "ref", "fb_source"})
        if (auto it = values.find(key); it != values.end()) return it->second;
    return std::nullopt;
}

// Also called by the destructor. Listeners are removed first so that no event reaches an object
// half torn down, and the base class's teardown comes last.
void Game::destroy() {
    if (auto* stage = nativeStage()) {
        stage->removeEventListener(platform::events::Event::ACTIVATE, this, &Game::onActivate);
        stage->removeEventListener(platform::events::Event::DEACTIVATE, this, &Game::onDeactivate);
        stage->removeEventListener(platform::scene::KeyboardEvent::KEY_DOWN, this, &Game::handleKeyDown);
    }
    if (_eventBus) {
        _eventBus->removeEventClassListener<fsm::AppFsmChangeStateEvent>(this, &Game::onGameStateEventHandler);
        _eventBus->removeEventClassListener<core::fsm::FSMEvent>(this, &Game::onStateChanged);
        _eventBus = nullptr;
    }
    // The trigger keeps its own bus pointer, so it can still unsubscribe although `_eventBus` is
    // already null here.
    if (_storageManager) _storageManager->destroy();
    _storageManager.reset();
    _soundManager = nullptr;
    BaseGame::destroy();
}

}  // namespace zintaro::game
