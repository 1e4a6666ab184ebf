#pragma once
#include <memory>
#include <optional>
#include <string>
#include <functional>
#include <string_view>
#include <vector>

#include "core/eventbus/IQovEventBus.h"
#include "core/fsm/IFSMFactory.h"
#include "zintaro/gameplay/board/base/BaseObject.h"
#include "zintaro/gameplay/board/base/DelayTimer.h"
#include "zintaro/gameplay/board/base/DisposalQueue.h"
#include "zintaro/gameplay/board/collapse/CollapseMechanics.h"
#include "zintaro/gameplay/board/collapse/MovementIterationInfo.h"
#include "zintaro/gameplay/board/goals/BoardStats.h"
#include "zintaro/gameplay/board/goals/Goal.h"
#include "zintaro/gameplay/board/grid/Grid.h"
#include "zintaro/gameplay/board/ice/IceEnviromentController.h"
#include "zintaro/gameplay/board/match/InputController.h"
#include "zintaro/gameplay/board/match/MatchRecognizer.h"
#include "zintaro/gameplay/board/moves/MovesCounter.h"
#include "zintaro/gameplay/board/party/FinalPartyController.h"
#include "zintaro/gameplay/board/powerups/PowerupManager.h"
#include "zintaro/gameplay/board/reshuffle/Reshuffler.h"
#include "zintaro/gameplay/board/sounds/SoundsCaller.h"

namespace core::sounds {
class ISoundManager;
}
namespace zintaro::game::settings::levels {
class LevelParams;
}
namespace zintaro::gameplay::core {
class IFueController;
class IEffectsManager;
}  // namespace zintaro::gameplay::core

namespace zintaro::gameplay::board {

namespace level {
class LevelCreator;
}
namespace tiles {
class Tile;
class GlassSpace;
class BlackHoleTile;
}  // namespace tiles

// The rules hub of one level: owns the grid with every tile, obstacle, glass
// and ice seed on it and the level's controllers, and is the only entry for
// the player's input. Tiles may be destroyed inside their own events; the
// board keeps every object it takes off the board until its next tick (or its
// own end), so no code of theirs runs on freed memory.
class Board : public base::BaseObject {
public:
    Board(::core::fsm::IFSMFactory* fsmFactory, ::core::eventbus::IQovEventBus* eventBus,
          ::core::sounds::ISoundManager* soundManager);
    ~Board() override;

    void createLevel(game::settings::levels::LevelParams* levelParams);
    void updateLogic(double dt) override;
    void dispose();

    // Placement operations.
    tiles::Tile* addRegularTile(int32_t col = -1, int32_t row = -1, int32_t colorID = 0, uint32_t powerupBits = 0,
                                int32_t size = 1, bool vertical = false, bool movable = true, bool caged = false,
                                bool iced = false);
    tiles::Tile* addBaddieTile(int32_t col, int32_t row, int32_t strength);
    tiles::Tile* addMagicGemTile(int32_t col, int32_t row, int32_t strength);
    tiles::Tile* addBlackHoleTile(int32_t col, int32_t row, int32_t strength);
    tiles::Tile* addDestructibleWallTile(int32_t col, int32_t row, int32_t size, bool vertical, int32_t strength);
    tiles::Tile* addDivisibleTile(int32_t col, int32_t row, int32_t size, bool vertical, int32_t colorID = -1);
    void addGlassTile(std::shared_ptr<tiles::GlassSpace> glass);
    void addEnviroment(std::shared_ptr<grid::BaseCellEnviroment> environment);
    void removeEnviroment(grid::BaseCellEnviroment* environment);
    void cageTileAt(int32_t col, int32_t row);
    void iceTileAt(int32_t col = -1, int32_t row = -1, bool animate = true);
    void addTileToItsGridSpaces(tiles::Tile* tile, bool refill = true, bool announce = false);
    // The colour draw over the level's shares: the first slot whose share exceeds r; -1 when none does.
    int32_t randomTileColorID();

    // Queries.
    grid::Grid& grid() { return *_grid; }
    grid::Grid::Matrix& gridCells() { return _grid->gridCells(); }
    const std::vector<double>& colorIDProbabilities() const;
    void setColorIDProbabilities(const std::vector<double>* shares) { _colorIDProbabilities = shares; }
    game::settings::levels::LevelParams* levelData() const { return _levelData; }
    match::MatchRecognizer& matchRecognizer() { return *_matchRecognizer; }
    match::InputController& inputController() { return *_inputController; }
    ice::IceEnviromentController& iceController() { return *_iceController; }
    gameplay::core::IFueController* fueController() const { return _fueController.get(); }
    powerups::PowerupManager& powerupManager() { return *_powerupManager; }
    goals::Goal* goal() const { return _goal.get(); }
    moves::MovesCounter& movesCounter() { return *_movesCounter; }
    goals::BoardStats& boardStats() { return *_boardStats; }
    sounds::SoundsCaller& soundCalls() { return *_soundCalls; }
    collapse::CollapseMechanics& collapseMechanics() { return *_collapseMechanics; }
    reshuffle::Reshuffler& reshuffler() { return *_reshuffler; }
    party::FinalPartyController& finalPartyController() { return *_finalPartyController; }
    const collapse::MovementIterationInfo& movementIterationInfo() const { return _movementIterationInfo; }
    // At rest: every tile has landed, no hit is pending and no pass or
    // playability check is still due. Taps and hover are refused otherwise.
    bool isMoveOver() const {
        return (_collapseMechanics ? _collapseMechanics->isMoveOver() : true) && _playabilityCheck == Recheck::None;
    }
    bool isGameCompleted() const { return _isGameCompleted; }
    const std::optional<std::string>& gameoverReason() const { return _gameoverReason; }
    int numExtraMovesPurchases() const { return _numExtraMovesPurchases; }
    ::core::eventbus::IQovEventBus* eventBus() const { return _eventBus; }
    ::core::sounds::ISoundManager* soundManager() const { return _soundManager; }
    // Whether the level's goal has at least one subgoal.
    bool goalHasSubgoals() const;

    // Input entries of the game panel. A tapped powerup that goes off raises
    // POWERUP_USED (GameEvent) on the board. onTileClicked tells whether the
    // board took the tap (a move started); a refused tap (level over, move
    // resolving, a tile that takes no taps, a powerup the tutorial holds back,
    // a group too small, which only wiggles) changes nothing else.
    void onHoverOverTile(tiles::Tile* tile);
    bool onTileClicked(tiles::Tile* tile);
    // Ends the level: the game-over state, then after 300 ms the loss report
    // or the win sequence. A level ends once: later calls change nothing
    // until extra moves continue it.
    void completeLevel();

    // Objects taken off the board and not yet freed.
    size_t retiredCount() const { return _retired.size(); }

private:
    template <class T>
    std::shared_ptr<T> makeTile();
    void subscribeRegular(tiles::Tile* tile);
    void subscribeObstacle(tiles::Tile* tile, bool iceToo);
    void subscribeBlackHole(tiles::Tile* tile);
    void addAlreadyInitializedTile(std::shared_ptr<tiles::Tile> tile);
    void destroyTile(tiles::Tile* tile);
    gameplay::core::IEffectsManager* effectsManager() const;

    void onTakeDirectDamage(platform::events::Event& e);
    void onTileStolen(platform::events::Event& e);
    void onTileRequestPostMoveAction(platform::events::Event& e);
    void onGlassSpaceTakeDamage(platform::events::Event& e);
    void onGroupHighlighted(platform::events::Event& e);
    void onActivateSelf(platform::events::Event& e);
    void onFinishAnimating(platform::events::Event& e);
    void onPlannedDelayedDamageOnSpace(platform::events::Event& e);
    void onUncaged(platform::events::Event& e);
    void onUniced(platform::events::Event& e);
    void onMovementStepCompleted(platform::events::Event& e);
    void onAddExtraMoves(platform::events::Event& e);
    void onLevelsCompletedAnimationCompleted(platform::events::Event& e);
    void onPartyEnded(platform::events::Event& e);
    void onReshuffleStarted(platform::events::Event& e);
    void onNoPossibleMoves(platform::events::Event& e);
    void onPowerupMeterFilled(platform::events::Event& e);
    void onSubgoalDone(platform::events::Event& e);

    // True when the activation went ahead (its hits are queued).
    bool activateTileAttempt(tiles::Tile* tile, bool hideIcons, bool force);
    void clearAdjacentGroup(tiles::Tile* areaTile);
    void makeAllTilesOfFulfilledColorIDIntoPotentialPowerups();
    void levelEndDecision();
    void startTimer(double delay, std::function<void()> callback);
    void play(std::string_view id, double volume = -1);

    const std::vector<double>* _colorIDProbabilities = nullptr;
    std::unique_ptr<grid::Grid> _grid;
    game::settings::levels::LevelParams* _levelData = nullptr;
    std::unique_ptr<match::MatchRecognizer> _matchRecognizer;
    std::unique_ptr<powerups::PowerupManager> _powerupManager;
    ::core::fsm::IFSMFactory* _factoryRealization;
    std::unique_ptr<level::LevelCreator> _levelCreator;
    ::core::eventbus::IQovEventBus* _eventBus;
    std::unique_ptr<moves::MovesCounter> _movesCounter;
    std::unique_ptr<gameplay::core::IFueController> _fueController;
    std::unique_ptr<goals::Goal> _goal;
    std::unique_ptr<collapse::CollapseMechanics> _collapseMechanics;
    std::unique_ptr<party::FinalPartyController> _finalPartyController;
    bool _isGameCompleted = false;
    int _numExtraMovesPurchases = 0;
    std::unique_ptr<ice::IceEnviromentController> _iceController;
    std::unique_ptr<match::InputController> _inputController;
    std::optional<std::string> _gameoverReason;
    ::core::sounds::ISoundManager* _soundManager;
    std::unique_ptr<sounds::SoundsCaller> _soundCalls;
    std::unique_ptr<reshuffle::Reshuffler> _reshuffler;
    std::unique_ptr<goals::BoardStats> _boardStats;
    collapse::MovementIterationInfo _movementIterationInfo;
    // The level end was decided (completeLevel ran) and no extra moves continued it since.
    bool _levelEndStarted = false;
    bool _winSequenceStarted = false;
    // A black hole stole after the pass's playability check. The stolen tiles
    // take their hits later in the same tick; from the next tick on the check
    // is due, and it runs once the board is at rest without a further pass
    // (a further pass makes its own check).
    enum class Recheck { None, AfterSteal, Due };
    Recheck _playabilityCheck = Recheck::None;
    bool _listeningForTitle = false;
    std::vector<std::shared_ptr<base::DelayTimer>> _timers;
    base::DisposalQueue _retired;
    bool _disposed = false;
};

}  // namespace zintaro::gameplay::board
