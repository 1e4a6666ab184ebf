#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/eventbus/IQovEventBus.h"
#include "core/fsm/IFSMFactory.h"
#include "zintaro/gameplay/board/base/BaseObject.h"
#include "zintaro/gameplay/board/base/DelayTimer.h"
#include "zintaro/gameplay/board/base/DisposalQueue.h"
#include "zintaro/gameplay/board/collapse/CollapseMechanics.h"
#include "zintaro/gameplay/board/collapse/MovementIterationInfo.h"
#include "zintaro/gameplay/board/grid/Grid.h"
#include "zintaro/gameplay/board/ice/IceEnviromentController.h"
#include "zintaro/gameplay/board/match/InputController.h"
#include "zintaro/gameplay/board/match/MatchRecognizer.h"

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
    bool isMoveOver() const { return _collapseMechanics->isMoveOver(); }
    collapse::CollapseMechanics& collapseMechanics() { return *_collapseMechanics; }
    collapse::MovementIterationInfo& movementIterationInfo() { return *_movementIterationInfo; }
    bool isGameCompleted() const { return _isGameCompleted; }
    const std::optional<std::string>& gameoverReason() const { return _gameoverReason; }
    int numExtraMovesPurchases() const { return _numExtraMovesPurchases; }
    ::core::eventbus::IQovEventBus* eventBus() const { return _eventBus; }
    ::core::sounds::ISoundManager* soundManager() const { return _soundManager; }
    // Whether the level's goal has at least one subgoal.
    bool goalHasSubgoals() const;

    // Input entries of the game panel.
    void onHoverOverTile(tiles::Tile* tile);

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
    void onTileEventForLaterHandling(platform::events::Event& e);
    void onFinishAnimating(platform::events::Event& e);
    void onTileStolen(platform::events::Event& e);
    void onTileRequestPostMoveAction(platform::events::Event& e);
    void onGlassSpaceTakeDamage(platform::events::Event& e);
    void onGroupHighlighted(platform::events::Event& e);

    const std::vector<double>* _colorIDProbabilities = nullptr;
    std::unique_ptr<grid::Grid> _grid;
    game::settings::levels::LevelParams* _levelData = nullptr;
    std::unique_ptr<match::MatchRecognizer> _matchRecognizer;
    ::core::fsm::IFSMFactory* _factoryRealization;
    std::unique_ptr<level::LevelCreator> _levelCreator;
    ::core::eventbus::IQovEventBus* _eventBus;
    std::unique_ptr<gameplay::core::IFueController> _fueController;
    bool _isGameCompleted = false;
    int _numExtraMovesPurchases = 0;
    std::unique_ptr<ice::IceEnviromentController> _iceController;
    std::unique_ptr<match::InputController> _inputController;
    std::optional<std::string> _gameoverReason;
    ::core::sounds::ISoundManager* _soundManager;
    std::unique_ptr<collapse::CollapseMechanics> _collapseMechanics;
    std::unique_ptr<collapse::MovementIterationInfo> _movementIterationInfo;
    std::vector<std::shared_ptr<base::DelayTimer>> _timers;
    base::DisposalQueue _retired;
    bool _disposed = false;
};

}  // namespace zintaro::gameplay::board
