/*
 * Runs a level by wiring the board, state machine, panel and event bus together and reacting to
 * what they dispatch. initialize() builds the parts and subscribes last, then startLevel() fills
 * the board and takes a life. The board's end event moves the machine to the end state, after
 * which analytics, the automation event and the life refund follow. Ticks and frames pass through
 * the shared update registry. Almost any outward call may dispose the controller, so handlers pin
 * themselves with a local shared pointer and test _disposed again before touching members.
 */
#include "zintaro/gameplay/core/GameplayController.h"

#include <cmath>
#include <utility>
#include <vector>

#include "core/ads/IAdMediator.h"
#include "core/notifications/INotificationManager.h"
#include "core/analytic/IAnalyticManager.h"
#include "core/app/IApplicationContext.h"
#include "core/eventbus/IQovEventBus.h"
#include "core/fsm/IFSM.h"
#include "core/fsm/IFSMFactory.h"
#include "core/panels/panelManager/IPanelManager.h"
#include "core/sounds/ISoundManager.h"
#include "platform/crypto/Guid.h"
#include "platform/log/Log.h"
#include "platform/runtime/LoopQueue.h"
#include "platform/runtime/PlayEvents.h"
#include "zintaro/analytics/AnalyticsTags.h"
#include "zintaro/game/panels/GamePanel.h"
#include "zintaro/game/settings/DataAccessor.h"
#include "zintaro/game/settings/PanelNames.h"
#include "zintaro/game/settings/levels/LevelParams.h"
#include "zintaro/gameplay/board/Board.h"
#include "zintaro/gameplay/board/base/ObjectUpdateController.h"
#include "zintaro/gameplay/board/events/GameEvent.h"
#include "zintaro/gameplay/board/fue/FueController.h"
#include "zintaro/gameplay/board/moves/LevelCompleteReasons.h"
#include "zintaro/gameplay/board/score/ScoreAggregator.h"
#include "zintaro/gameplay/board/utils/BoardHelper.h"
#include "zintaro/gameplay/core/GameplayGuiEventsHandler.h"
#include "zintaro/gameplay/core/IFueController.h"
#include "zintaro/gameplay/core/events/GameplayFSMStateChangeEvent.h"
#include "zintaro/gameplay/core/fsm/GameplayFsmConfiguration.h"
#include "zintaro/gameplay/core/fsm/states/GameendState.h"
#include "zintaro/gameplay/core/fsm/states/GameplayState.h"

namespace zintaro::gameplay::core {

using analytics::AnalyticsTags;
using board::events::GameEvent;
using game::settings::DataAccessor;
using platform::data::Value;
using EndState = tavrin::analytics::sdk::impl::model::EndState;

namespace {
constexpr std::string_view LOG = "gameplay";
}  // namespace

// The update registry exists from construction on, whereas the board, panel and state machine stay
// null until initialize().
GameplayController::GameplayController(::core::app::IApplicationContext& context)
    : _context(&context), _updateObjectController(std::make_shared<board::base::ObjectUpdateController>()) {}

// A holder may drop the controller without calling dispose(); when it was called already, this
// second call returns at once.
GameplayController::~GameplayController() { dispose(); }

// The queue takes over the caller's reference, so the controller outlives the call that is still
// running on it. A null pointer is accepted and ignored.
void GameplayController::release(std::shared_ptr<GameplayController> controller) {
    if (controller) platform::runtime::LoopQueue::main().releaseLater({std::move(controller)});
}

// Gives false when there is no machine or no current state, so callers need no null checks of
// their own.
bool GameplayController::inState(std::string_view name) const {
    auto* state = _fsm ? _fsm->getCurrentState() : nullptr;
    return state && state->name() == name;
}

void GameplayController::initialize() {
    auto& data = DataAccessor::instance();
    auto* levels = data.levelSystem();
    // Whether the last level of the catalogue was won before this level began:
    // "ContentComplete" goes out once, on its first win.
    _analyticsAlreadyCompleteContent = false;
    if (levels && !levels->levels().empty()) {
        const double best = levels->levels().back().highScore;
        // A high score that is not a number, infinite or zero counts as not won. The flag is read
        // here because saving this level's score may later change the stored value.
        _analyticsAlreadyCompleteContent = std::isfinite(best) && best > 0;
    }
    auto* bus = _context->getRealization<::core::eventbus::IQovEventBus>();
    _updateObjectController->initilize(bus);
    if (auto* factory = _context->getRealization<::core::fsm::IFSMFactory>()) {
        fsm::GameplayFsmConfiguration configuration(*_context);
        _fsm = factory->createFSM(fsm::GameplayFsmConfiguration::FSM_NAME, configuration);
    } else {
        platform::log::error(LOG, "no state-machine factory in the context: the level has no gameplay machine");
    }
    // The board makes its own tutorial controller.
    const bool ownFactory = !IFueController::hasFactory();
    // The factory is installed just for the board's construction and removed straight after it.
    // One that was set elsewhere beforehand is left in place.
    if (ownFactory) IFueController::setFactory([] { return std::make_unique<board::fue::FueController>(); });
    _board = std::make_shared<board::Board>(_context->getRealization<::core::fsm::IFSMFactory>(), bus,
                                            _context->getRealization<::core::sounds::ISoundManager>());
    if (ownFactory) IFueController::setFactory(nullptr);
    _board->addEventListener(GameEvent::LEVEL_CONTINUE, this, &GameplayController::onLevelContinue);
    _board->addEventListener(GameEvent::POWERUP_USED, this, &GameplayController::onPowerupUsed);
    _updateObjectController->addObject(_board.get());
    if (auto* panels = _context->getRealization<::core::panels::panelManager::IPanelManager>()) {
        auto opened = panels->open(game::settings::PanelNames::GAME_PANEL);
        // The manager returns a general panel, so the cast yields null for a wrong type as well as
        // for a failed open. The level then goes on without a screen, which is why later uses of
        // _gamePanel are guarded.
        _gamePanel = std::dynamic_pointer_cast<game::panels::GamePanel>(opened);
        if (!_gamePanel)
            platform::log::error(LOG, std::string("the panel \"") + game::settings::PanelNames::GAME_PANEL +
                                          "\" is not a game panel (or not registered): the level has no screen");
    }
    if (_gamePanel) _gamePanel->initialize(_board.get());
    _guiHandler = std::make_shared<GameplayGuiEventsHandler>(_context, this);
    _guiHandler->initialize();
    // Subscribing comes last, so that bus events find the board, panel and GUI handler already
    // built.
    subscribe();
}

void GameplayController::subscribe() {
    auto* bus = _context ? _context->getRealization<::core::eventbus::IQovEventBus>() : nullptr;
    // The flag makes a repeated call harmless: without it the listeners could be registered twice.
    // It stays false when there is no bus, so a later call can still succeed.
    if (!bus || _subscribed) return;
    _subscribed = true;
    bus->addEventClassListener<events::GameplayFSMStateChangeEvent>(this, &GameplayController::onStateChangeRequest);
    bus->addSceneEventListener(GameEvent::DECLINE_EXTRA_MOVES, this, &GameplayController::onDeclineExtraMoves);
    bus->addSceneEventListener(GameEvent::REQUEST_SAVE_LEVEL_SCORE, this, &GameplayController::onRequestSaveLevelScore);
    bus->addSceneEventListener(GameEvent::LEVEL_COMPLETED, this, &GameplayController::onLevelCompleted);
    bus->addSceneEventListener(GameEvent::SHOW_INTERSTITIAL_AD, this, &GameplayController::onShowInterstitialAd);
    // The ad listeners are lambdas, which cannot be compared for removal. Each gets a key made of
    // this object and a tag instead, and unsubscribe() must use the same tags 1, 2 and 3.
    const auto key = [this](uint64_t tag) { return platform::events::ListenerKey::of(this, tag); };
    bus->addEventListener(AD_CLICKED, key(1), [this](platform::events::Event&) { onAdEvent(PAGE_AD_INTERSTITIAL_CLICKED); });
    bus->addEventListener(AD_FAILED, key(2), [this](platform::events::Event&) { onAdEvent(PAGE_AD_INTERSTITIAL_FAILED); });
    bus->addEventListener(AD_STOPPED, key(3), [this](platform::events::Event&) { onAdEvent(PAGE_AD_INTERSTITIAL_COMPLETE); });
}

// Needs _context to reach the bus, so dispose() calls it before clearing that pointer. Each
// listener added in subscribe() has its counterpart here; keep the two lists in step.
void GameplayController::unsubscribe() {
    if (!_subscribed) return;
    _subscribed = false;
    auto* bus = _context ? _context->getRealization<::core::eventbus::IQovEventBus>() : nullptr;
    if (!bus) return;
    bus->removeEventClassListener<events::GameplayFSMStateChangeEvent>(this, &GameplayController::onStateChangeRequest);
    bus->removeSceneEventListener(GameEvent::DECLINE_EXTRA_MOVES, this, &GameplayController::onDeclineExtraMoves);
    bus->removeSceneEventListener(GameEvent::REQUEST_SAVE_LEVEL_SCORE, this, &GameplayController::onRequestSaveLevelScore);
    bus->removeSceneEventListener(GameEvent::LEVEL_COMPLETED, this, &GameplayController::onLevelCompleted);
    bus->removeSceneEventListener(GameEvent::SHOW_INTERSTITIAL_AD, this, &GameplayController::onShowInterstitialAd);
    bus->removeEventListener(AD_CLICKED, platform::events::ListenerKey::of(this, 1));
    bus->removeEventListener(AD_FAILED, platform::events::ListenerKey::of(this, 2));
    bus->removeEventListener(AD_STOPPED, platform::events::ListenerKey::of(this, 3));
}

void GameplayController::startLevel(game::settings::levels::LevelParams* params) {
    if (_disposed || !_board) return;
    if (!params) {
        platform::log::error(LOG, "startLevel: no level parameters (the level index is outside the catalogue)");
        return;
    }
    // Holds a reference for the rest of the call, because the calls below may lead to the owner
    // letting go of this controller.
    auto self = weak_from_this().lock();
    auto& data = DataAccessor::instance();
    if (auto* notifications = data.notificationManager())
        notifications->schedulePleaseComeBackNotifications(data.playerData() ? data.playerData()->highestLevelCompleted() : -1);
    _board->createLevel(params);
    // Creating the level may already have led to disposal, after which _board is null.
    if (_disposed) return;
    // The goal is read after createLevel(), and the game mode must be set before
    // levelStartAnalytics(), which reports it.
    if (auto* goal = _board->goal()) data.setGameMode(goal->getGameType());
    levelStartAnalytics();
    platform::runtime::PlayEvents::emit("level.started", {{"level", data.currentLevel()}});
    if (_gamePanel) _gamePanel->levelStarted();
    // The life is taken up front, so leaving the level midway costs it; onLevelCompleted() gives
    // one back on a win.
    if (auto* player = data.playerData()) player->loseALife();
}

// Returns the counter's value from before the increment: with 4 stored, the page view is sent as
// step 4 and 5 is stored for the next.
int GameplayController::nextPageViewStep() {
    auto& data = DataAccessor::instance();
    const int step = data.numPageViews();
    data.setNumPageViews(step + 1);
    return step;
}

void GameplayController::pageView(const std::string& page, int step, Value payload) {
    if (auto* analytics = _context ? _context->getRealization<::core::analytic::IAnalyticManager>() : nullptr)
        analytics->pageView(page, std::nullopt, step, std::move(payload));
}

void GameplayController::levelStartAnalytics() {
    auto& data = DataAccessor::instance();
    const std::string id = platform::crypto::Guid::generate();
    // The id is stored because later reports, such as powerup counts and the end of play, read it
    // back to refer to the same play.
    data.setGameplayId(id);
    bool isReplay = false;
    if (auto* info = data.getCurrentLevelInfo()) isReplay = info->highScore > 0;  // not a number: not a replay
    if (auto* analytics = _context->getRealization<::core::analytic::IAnalyticManager>())
        analytics->beginGamePlay(id, std::to_string(data.currentLevel()), isReplay, data.gameMode());
    pageView(AnalyticsTags::PAGE_GAMESTART, nextPageViewStep(),
             Value::map({{AnalyticsTags::KEY_GAME_PLAY_ID, id}, {AnalyticsTags::KEY_PAGE, AnalyticsTags::PAGE_GAMESTART}}));
}

// The event's type is itself the name of the target state. A request for the current state is
// dropped, so that state is not entered a second time.
void GameplayController::onStateChangeRequest(events::GameplayFSMStateChangeEvent& event) {
    if (_disposed || !_fsm || inState(event.type())) return;
    auto self = weak_from_this().lock();
    _fsm->goToState(event.type());
}

// The board sends this when play goes on, for instance after the end state; if the machine is
// already in the gameplay state, nothing happens.
void GameplayController::onLevelContinue(platform::events::Event&) {
    if (_disposed || !_fsm || inState(fsm::states::GameplayState::Name)) return;
    auto self = weak_from_this().lock();
    _fsm->goToState(fsm::states::GameplayState::Name);
}

void GameplayController::onPowerupUsed(platform::events::Event&) {
    if (auto* analytics = _context ? _context->getRealization<::core::analytic::IAnalyticManager>() : nullptr)
        analytics->increaseCounter(AnalyticsTags::COUNTER_POWERUP_USED, 1, DataAccessor::instance().gameplayId());
}

void GameplayController::onLevelCompleted(platform::events::Event&) {
    if (_disposed || !_fsm || !_board) return;
    auto self = weak_from_this().lock();
    if (!inState(fsm::states::GameplayState::Name)) {
        // The board ends a level once, and nothing ends it while paused: a
        // second end (or one while paused) is not taken.
        const auto* state = _fsm->getCurrentState();
        platform::log::warning(LOG, "LEVEL_COMPLETED while in " + (state ? state->name() : std::string("no state")) +
                                        " is ignored");
        return;
    }
    auto* end = dynamic_cast<fsm::states::GameendState*>(_fsm->getStateByName(fsm::states::GameendState::Name));
    if (!end) return;
    // The end state must have its goal and reason before goToState(), since the change runs at
    // once and the state is entered inside that call.
    end->goal = _board->goal();
    end->gameoverReason = _board->gameoverReason();
    // This copy outlives the state change, so the report and the win check below use the reason
    // the level ended with, whatever happens to the board's own value.
    const std::optional<std::string> reason = _board->gameoverReason();
    _fsm->goToState(fsm::states::GameendState::Name);
    // Entering the end state can lead to the level being left, and dispose() empties _board.
    if (_disposed || !_board) return;
    auto* goal = _board->goal();
    const bool done = goal && goal->isDone();
    // A goal that is not done, or is missing, is reported as a failure. The play itself is then
    // closed by onDeclineExtraMoves(), as the player may still continue.
    levelCompletedAnalytics(!done);
    auto& data = DataAccessor::instance();
    const double score = data.scoreAggregator().score();
    const int stars = _board->levelData() ? board::utils::BoardHelper::getStarsCount(*_board->levelData(), score) : 0;
    platform::runtime::PlayEvents::emit("level.ended", {{"level", data.currentLevel()},
                                                        {"reason", reason ? Value(*reason) : Value()},
                                                        {"score", score},
                                                        {"stars", stars}});
    if (reason && *reason == board::moves::LevelCompleteReasons::GAMEOVER_REASON_WIN) {
        // Makes up for the life that startLevel() took; other end reasons leave it spent.
        if (auto* player = data.playerData()) player->addLives(1);
    }
}

void GameplayController::onRequestSaveLevelScore(platform::events::Event&) {
    if (_disposed) return;
    auto& data = DataAccessor::instance();
    auto* levels = data.levelSystem();
    auto* info = data.getCurrentLevelInfo();
    if (!levels || !info) {
        platform::log::error(LOG, "the level's score cannot be saved: the current level " +
                                      std::to_string(data.currentLevel()) + " is not in the catalogue");
        return;
    }
    // A best score that is not a number counts as 0. A stored 800 survives a new score of 500,
    // while a new 900 replaces it.
    const double best = std::isnan(info->highScore) ? 0.0 : info->highScore;
    info->highScore = std::max(data.scoreAggregator().score(), best);
    levels->saveAsLocalStore(size_t(data.currentLevel()));
    // The request to save follows the update of the level store, so that it finds the new high
    // score there.
    if (auto* bus = _context->getRealization<::core::eventbus::IQovEventBus>())
        bus->dispatchSceneEventWith(GameEvent::REQUEST_SAVE_DATA);
}

// The argument picks the report: false closes the play with endGamePlay() and a game-end page
// view, true sends just a level-failed page view. The end state comes from the goal instead, so a
// declined offer closes the play as failed.
void GameplayController::levelCompletedAnalytics(bool failed) {
    if (!_board) return;
    auto& data = DataAccessor::instance();
    auto* goal = _board->goal();
    const std::string id = data.gameplayId();
    const std::string level = std::to_string(data.currentLevel());
    const double score = data.scoreAggregator().score();
    const EndState* endState = goal && goal->isDone() ? &EndState::Succeeded() : &EndState::Failed();
    // Cuts to two decimals without rounding up: 0.678 becomes 0.67.
    double percent = goal ? std::trunc(goal->calculateCappedPercentWinProgress() * 100) / 100 : 0;
    // A goal without subgoals has no progress; the report carries 0 rather than not-a-number.
    if (!std::isfinite(percent)) percent = 0;
    // The first level is reported as succeeded at 100 whatever the goal says, and clearing failed
    // sends it down the branch that closes the play.
    if (data.currentLevel() == 0) {
        endState = &EndState::Succeeded();
        percent = 100;
        failed = false;
    }
    // Without a goal the payload starts as an empty dictionary, so the keys below can be added
    // either way.
    Value payload = goal ? goal->makeEndGamePayload() : Value(platform::data::Dict{});
    const int stars = _board->levelData() ? board::utils::BoardHelper::getStarsCount(*_board->levelData(), score) : 0;
    payload["NumPowerupsUsed"] = _board->boardStats().getNumPowerupsUsed();
    payload["NumSurplusMoves"] = _board->boardStats().movesLeftOnLevelCompleted();
    payload["Stars"] = stars;
    payload["MovesUsed"] = _board->movesCounter().numMovesMade();
    payload["NumExtraMovePurchases"] = _board->numExtraMovesPurchases();
    payload["PercentWinProgress"] = percent;
    auto* analytics = _context->getRealization<::core::analytic::IAnalyticManager>();
    if (!failed) {
        if (analytics) analytics->endGamePlay(id, level, score, *endState, payload);
        pageView(std::string(AnalyticsTags::PAGE_GAMEEND) + "-" + endState->toString(), nextPageViewStep(),
                 Value::map({{AnalyticsTags::KEY_GAME_PLAY_ID, id}, {AnalyticsTags::KEY_PAGE, AnalyticsTags::PAGE_GAMEEND}}));
    } else {
        pageView(AnalyticsTags::LEVEL_FAILED, nextPageViewStep(),
                 Value::map({{AnalyticsTags::KEY_GAME_PLAY_ID, id},
                             {AnalyticsTags::KEY_LEVEL, level},
                             {AnalyticsTags::KEY_NUM_EXTRA_MOVE_PURCHASES, _board->numExtraMovesPurchases()},
                             {AnalyticsTags::KEY_PERCENT_WIN_PROGRESS, percent}}));
    }
    auto* levels = data.levelSystem();
    // The emptiness test comes first, and the index is zero-based: in a catalogue of 50 levels the
    // last one has index 49.
    const bool lastLevel = levels && !levels->levels().empty() && size_t(data.currentLevel()) + 1 == levels->levels().size();
    if (goal && goal->isDone() && !_analyticsAlreadyCompleteContent && lastLevel) {
        // Set before sending, so another report from this controller cannot send the event again.
        _analyticsAlreadyCompleteContent = true;
        if (analytics) analytics->customEvent(AnalyticsTags::CUSTOMEVENT_CONTENT_COMPLETE);
    }
}

void GameplayController::onDeclineExtraMoves(platform::events::Event&) {
    if (_disposed) return;
    // The offer of extra moves was refused, so the play is now final: passing false sends the
    // closing report that the failure path left out.
    levelCompletedAnalytics(false);
}

void GameplayController::onShowInterstitialAd(platform::events::Event& event) {
    if (_disposed) return;
    auto self = weak_from_this().lock();
    InterstitialCallback callback;
    // The callback is optional: if the entry is missing or has another type, it stays empty and is
    // skipped later.
    if (auto* fn = event.data()["callback"].as<InterstitialCallback>()) callback = *fn;
    // Ad page views use step -1 and leave the page-view counter untouched, so they make no gaps in
    // the numbered steps.
    pageView(PAGE_AD_INTERSTITIAL_START, -1, {});
    auto& data = DataAccessor::instance();
    auto* mediator = data.adMediator();
    const bool shown = mediator && mediator->showAd(mediator->interstitialAd());
    if (auto* player = data.playerData()) player->onPlayerWatchInterstitialAd();
    if (_disposed) return;
    if (!shown) {
        // No ad on screen, so no ad event will come: the panel's action runs now.
        _interstitialPending = false;
        _interstitialAdCompletedCallback = nullptr;
        if (callback) callback();
        return;
    }
    // From here the callback waits for an ad event; onAdEvent() ignores such events until this
    // flag is set.
    _interstitialPending = true;
    _interstitialAdCompletedCallback = std::move(callback);
}

void GameplayController::onAdEvent(const char* page) {
    // Only the interstitial this level asked for is answered, and only once.
    if (_disposed || !_interstitialPending) return;
    // The callback may drop the last outside reference, so this one keeps the object alive until
    // the function returns.
    auto self = weak_from_this().lock();
    // Flag and callback are cleared before the callback runs. If a click is followed by a stop,
    // the click is answered and the stop finds nothing pending.
    _interstitialPending = false;
    auto callback = std::exchange(_interstitialAdCompletedCallback, nullptr);
    pageView(page, -1, {});
    // The callback leaves the level: nothing of this controller is touched afterwards.
    if (callback) callback();
}

void GameplayController::updateLogic(double dt) {
    if (_disposed) return;
    // In any other state, such as a pause, board objects get no ticks, though render() still draws
    // them.
    if (!inState(fsm::states::GameplayState::Name) && !inState(fsm::states::GameendState::Name)) return;
    auto self = weak_from_this().lock();
    // dispose() moves the member away, so a tick that ends the level would otherwise pull the
    // registry from under its own loop.
    auto registry = _updateObjectController;
    registry->updateLogic(dt);
}

void GameplayController::render(double alpha) {
    if (_disposed) return;
    auto self = weak_from_this().lock();
    auto registry = _updateObjectController;
    // The panel is drawn before the registry's objects, through a local copy that keeps it alive
    // if drawing leads to disposal.
    if (auto panel = _gamePanel) panel->renderView(alpha);
    if (_disposed) return;
    registry->render(alpha);
}

void GameplayController::dispose() {
    if (_disposed) return;
    // Set before any teardown, so that handlers triggered by the steps below return early and a
    // nested dispose() does nothing.
    _disposed = true;
    // Collects the owned parts so that their destructors run on a later loop turn, as one of them
    // may be further up the call stack.
    std::vector<std::shared_ptr<void>> retired;
    if (_updateObjectController) {
        // The registry refers to the board by raw pointer, so the board is taken out while both
        // still exist.
        if (_board) _updateObjectController->removeObject(_board.get());
        _updateObjectController->dispose();
        retired.push_back(std::move(_updateObjectController));
    }
    if (_guiHandler) {
        _guiHandler->dispose();
        retired.push_back(std::move(_guiHandler));
    }
    // Bus listeners go before the machine, panel and board are torn down, so events sent during
    // that teardown no longer reach this controller.
    unsubscribe();
    if (_fsm) {
        _fsm->dispose();
        retired.push_back(std::move(_fsm));
    }
    if (_gamePanel) {
        _gamePanel->removeFromParent();
        _gamePanel->dispose();
        retired.push_back(std::move(_gamePanel));
    }
    if (_board) {
        // These two listeners sit on the board itself, not on the bus, so unsubscribe() does not
        // cover them.
        _board->removeEventListener(GameEvent::LEVEL_CONTINUE, this, &GameplayController::onLevelContinue);
        _board->removeEventListener(GameEvent::POWERUP_USED, this, &GameplayController::onPowerupUsed);
        _board->dispose();
        retired.push_back(std::move(_board));
    }
    // A waiting callback is dropped without being run, which also frees whatever it captured.
    _interstitialAdCompletedCallback = nullptr;
    _interstitialPending = false;
    _context = nullptr;
    platform::runtime::LoopQueue::main().releaseLater(std::move(retired));
}

}  // namespace zintaro::gameplay::core
