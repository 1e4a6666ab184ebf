/*
 * Plays real levels without a window, in fixed steps of 33 ms. The constructor registers the
 * services and resets the game data, enter() starts a level, tick() moves it on, and leave() takes
 * it down through the game's own path. Taps go straight to the board, and settle() ticks until
 * their effects are over. The main loop queue, the juggler, the random seeds and the DataAccessor
 * instance belong to the whole process, so two rigs must not live at the same time.
 */
#include "support/GameplayRig.h"

#include "core/analytic/IAnalyticManager.h"
#include "core/fsm/IFSM.h"
#include "core/fsm/IFSMFactory.h"
#include "core/sounds/ISoundManager.h"
#include "platform/tween/Juggler.h"
#include "game/fsm/AndroidGameState.h"
#include "zintaro/game/fsm/states/GameState.h"
#include "zintaro/game/fsm/states/InitializeState.h"
#include "zintaro/game/settings/DataAccessor.h"
#include "zintaro/gameplay/board/Board.h"
#include "zintaro/gameplay/board/events/GameEvent.h"
#include "zintaro/gameplay/board/score/ScoreAggregator.h"
#include "zintaro/gameplay/board/tiles/Tile.h"
#include "zintaro/gameplay/board/utils/GameProperties.h"
#include "zintaro/gameplay/core/GameplayController.h"
#include "zintaro/utils/GameRandom.h"

namespace testsupport {

using zintaro::game::settings::DataAccessor;
using zintaro::gameplay::board::events::GameEvent;
using zintaro::gameplay::core::GameplayController;

// The list is static and outlives a rig; each new rig empties it.
std::vector<std::pair<std::string, platform::data::Value>>& NotingPanel::openings() {
    static std::vector<std::pair<std::string, platform::data::Value>> list;
    return list;
}

void NotingPanel::open() { openings().push_back({name(), data()}); }

// Colours get equal weights: slots = 2 writes Color_0 and Color_1, each with weight 1. A score
// goal of 0 or less leaves the criteria out, and `extra` goes in as raw XML, so goals of other
// kinds can be passed there.
std::string GameplayRig::level(const std::string& layout, int slots, int moves, int scoreGoal, const std::string& extra) {
    std::string colors;
    for (int i = 0; i < slots; ++i)
        colors += "<Color_" + std::to_string(i) + "><_nWeight>1</_nWeight></Color_" + std::to_string(i) + ">";
    std::string goal = scoreGoal > 0 ? "<GoalCriteria><_nScore>" + std::to_string(scoreGoal) + "</_nScore></GoalCriteria>" : "";
    return "<Level><_nMovesAllowed>" + std::to_string(moves) + "</_nMovesAllowed><_gLayout>\n" + layout + "\n</_gLayout>" +
           colors + goal + extra + "</Level>";
}

GameplayRig::GameplayRig(const std::string& levels, const std::vector<std::string>& notedPanels) {
    // The queue becomes the main one before the services are built, so work they post during
    // set-up lands in the queue this rig drains.
    platform::runtime::LoopQueue::setMain(&_queue);
    platform::tween::Juggler::main().purge();
    // The same boards on every run.
    zintaro::utils::GameRandom::seedDefaults(20261227);
    NotingPanel::openings().clear();
    zintaro::gameplay::board::utils::GameProperties::StageDimensions = {480, 740};
    zintaro::gameplay::board::utils::GameProperties::updateScaleFactors();
    // The panel manager is built from this context, so the provider and the services registered
    // here come before it.
    _context.setRealizationProvider(&_services);
    _services.addRealization<core::eventbus::IQovEventBus>(&_bus);
    _services.addRealization<core::fsm::IFSMFactory>(&_fsm);
    _services.addRealization<core::analytic::IAnalyticManager>(&analytics);
    _services.addRealization<core::sounds::ISoundManager>(&sounds);
    _panels = std::make_unique<core::panels::panelManager::PanelManager>(_context);
    _services.addRealization<core::panels::panelManager::IPanelManager>(_panels.get());
    _stage.addChild(_root);
    _panels->setDisplayContainer(*_root, 480, 740);
    for (const auto& name : notedPanels)
        _panels->registerPanel(name, core::panels::panelManager::PanelKind::of<NotingPanel>());
    _store = std::make_unique<JournalStore>(_dir.path(), &analytics.calls);
    _services.addRealization<core::storage::IStorageManager>(_store.get());

    // Drops the data of an earlier test before the instance is fetched and given this rig's store
    // and bus.
    DataAccessor::resetInstance();
    auto& data = DataAccessor::instance();
    data.initialize(DataAccessor::Services{_store.get(), &_bus, {}});
    data.levelSystem()->setStorageManager(_store.get());
    // With an empty string no levels are loaded here, and enter() then has none to start unless
    // the test loads them itself.
    if (!levels.empty()) data.levelSystem()->initializeFromXml("<data><Levels>" + levels + "</Levels></data>", "levels.xml");

    // Both listeners capture this rig, so the destructor has to remove them by their keys.
    _saveKey = _bus.addSceneEventListener(GameEvent::REQUEST_SAVE_DATA, [this](platform::events::Event&) { ++saveRequests; });
    // Only sets a flag; tick() sends the matching completed event later, in place of the title
    // animation.
    _titleKey = _bus.addSceneEventListener(GameEvent::LEVELS_COMPLETED_ANIMATION_STARTED,
                                           [this](platform::events::Event&) { _titlePending = true; });
}

// The level goes first, while the services it uses still exist. The queue is drained before the
// panel manager is destroyed and again after it, so that work posted by either teardown runs while
// the game data and the main queue are still there. The main queue is cleared last.
GameplayRig::~GameplayRig() {
    if (_gameplay) leave();
    _bus.removeSceneEventListener(GameEvent::REQUEST_SAVE_DATA, _saveKey);
    _bus.removeSceneEventListener(GameEvent::LEVELS_COMPLETED_ANIMATION_STARTED, _titleKey);
    _queue.drain();
    platform::tween::Juggler::main().purge();
    _panels.reset();
    _queue.drain();
    DataAccessor::resetInstance();
    platform::runtime::LoopQueue::setMain(nullptr);
}

// The current level and the cleared score are in place before the controller is built. `level` is
// an index from 0, and at() throws when it lies outside the loaded levels.
void GameplayRig::enter(int level) {
    auto& data = DataAccessor::instance();
    data.setCurrentLevel(level);
    data.scoreAggregator().reset();
    _gameplay = std::make_shared<GameplayController>(_context);
    _gameplay->initialize();
    _gameplay->startLevel(data.levelSystem()->levels().at(size_t(level)).params.get());
}

// Does nothing when no level is entered, so a test may leave by itself before the destructor
// looks.
void GameplayRig::leave() {
    if (!_gameplay) return;
    zintaro::game::fsm::states::GameState::leaveLevel(std::move(_gameplay));
    game::fsm::AndroidGameState::closeLevelPanels(_context);
}

// One frame is the logic, then the clock and tweens, then the render. The time step is the same
// throughout, written as 33 ms for the first two and 0.033 s for the tweens.
void GameplayRig::tick(int n) {
    for (int i = 0; i < n; ++i) {
        if (!_gameplay) return;
        // A step may lead to leave() being called; this copy keeps the controller alive to the end
        // of the frame.
        auto keep = _gameplay;
        keep->updateLogic(33);
        ++ticks;
        _clock.advance(33);
        platform::tween::Juggler::main().advanceTime(0.033);
        keep->render(1);
        // The answer waits until no game panel is up. The flag is cleared before the dispatch, so
        // a title started by a listener is kept for a later frame.
        if (_titlePending && !keep->gamePanel()) {
            _titlePending = false;
            _bus.dispatchSceneEventWith(GameEvent::LEVELS_COMPLETED_ANIMATION_COMPLETED);
        }
    }
}

// Returns true once the board rests or there is no board, and false when the limit runs out. With
// a board present the first pass always ticks, so a tap just made can take effect; a limit of 1
// therefore returns false.
bool GameplayRig::settle(int limit) {
    for (int i = 0; i < limit; ++i) {
        auto* board = _gameplay ? _gameplay->board() : nullptr;
        if (!board) return true;
        // A completed game counts as still ending until the state machine reaches its end state,
        // even if the move is over.
        const bool ending = board->isGameCompleted() && state() != "gameplay.GameendState";
        if (board->isMoveOver() && !ending && !_titlePending && i > 0) return true;
        tick();
    }
    return false;
}

// Hovers before clicking, as a pointer would. True means that a tile was there, not that the click
// cleared anything.
bool GameplayRig::tap(int col, int row) {
    auto* board = _gameplay ? _gameplay->board() : nullptr;
    auto* tile = board ? board->grid().getTileAt(col, row) : nullptr;
    if (!tile) return false;
    board->onHoverOverTile(tile);
    board->onTileClicked(tile);
    return true;
}

// Searches column by column from cell 0, 0 and taps the first tile whose group has at least two
// members. Powerups, caged tiles and unmatchable ones are passed over; false means that no such
// group exists or no level is running.
bool GameplayRig::tapAnyGroup() {
    auto* board = _gameplay ? _gameplay->board() : nullptr;
    if (!board) return false;
    auto& grid = board->grid();
    for (int c = 0; c < int(grid.properties().cols); ++c)
        for (int r = 0; r < int(grid.properties().rows); ++r) {
            auto* t = grid.getTileAt(c, r);
            if (!t || t->isPowerup() || !t->properties().isMatchable() || t->properties().isCaged) continue;
            if (board->matchRecognizer().groupFinder().getMatchableGroupForCell(&grid, grid.getGridSpaceAt(c, r)).size() < 2)
                continue;
            return tap(c, r);
        }
    return false;
}

void GameplayRig::turn() { _queue.runTurn(); }

// Empty when there is no level, machine or current state; settle() then treats a completed game as
// still ending.
std::string GameplayRig::state() const {
    auto* machine = _gameplay ? _gameplay->fsm() : nullptr;
    auto* current = machine ? machine->getCurrentState() : nullptr;
    return current ? current->name() : std::string();
}

}  // namespace testsupport
