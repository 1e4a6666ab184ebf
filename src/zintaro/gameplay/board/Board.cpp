/*
 * Runs one level on a grid of tiles, from building it to announcing its end. A tap becomes delayed
 * damage on a matched group; each tile that dies frees its cells for the collapse, and when the
 * collapse reports a finished step the board checks the goal, the remaining moves and whether a
 * move is still possible. Tiles and helpers report back through events, so most handlers here are
 * entered from inside someone else's dispatch. For that reason removed objects are parked in
 * _retired and freed at the start of a later tick or with the board. createLevel has to run before
 * updateLogic or taps make sense.
 */
#include "zintaro/gameplay/board/Board.h"

#include <algorithm>

#include "core/sounds/ISoundManager.h"
#include "zintaro/game/settings/DataAccessor.h"
#include "zintaro/game/settings/EventBusConstants.h"
#include "zintaro/game/settings/levels/LevelParams.h"
#include "zintaro/gameplay/board/collapse/CollapseMechanicsEvent.h"
#include "zintaro/gameplay/board/events/GameEvent.h"
#include "zintaro/gameplay/board/goals/GoalEvent.h"
#include "zintaro/gameplay/board/moves/LevelCompleteReasons.h"
#include "zintaro/gameplay/board/powerups/PowerupsHelper.h"
#include "zintaro/gameplay/board/score/ScoreAggregator.h"
#include "zintaro/gameplay/board/utils/BoardHelper.h"
#include "zintaro/gameplay/board/grid/BaseCellEnviroment.h"
#include "zintaro/gameplay/board/level/LevelCreator.h"
#include "zintaro/gameplay/board/tiles/BaddieTile.h"
#include "zintaro/gameplay/board/tiles/BlackHoleTile.h"
#include "zintaro/gameplay/board/tiles/DestructibleTile.h"
#include "zintaro/gameplay/board/tiles/DivisibleTile.h"
#include "zintaro/gameplay/board/tiles/GlassSpace.h"
#include "zintaro/gameplay/board/tiles/MagicGemTile.h"
#include "zintaro/gameplay/board/tiles/TileEvent.h"
#include "zintaro/gameplay/core/IEffectsManager.h"
#include "zintaro/gameplay/core/IFueController.h"
#include "zintaro/utils/GameRandom.h"

namespace zintaro::gameplay::board {

using events::GameEvent;
using game::settings::EventBusConstants;
using platform::data::Value;
using tiles::Tile;
using tiles::TileEvent;

namespace {
// Returned by reference when no shares are set, so it has to outlive the call; a temporary would
// dangle.
const std::vector<double> NO_SHARES;
}

// The grid is made before the helpers that receive this board. The bus listener for extra moves is
// added here, before any level exists, which is why onAddExtraMoves ignores the event while
// _levelData is null.
Board::Board(::core::fsm::IFSMFactory* fsmFactory, ::core::eventbus::IQovEventBus* eventBus,
             ::core::sounds::ISoundManager* soundManager)
    : _factoryRealization(fsmFactory), _eventBus(eventBus), _soundManager(soundManager) {
    _soundCalls = std::make_unique<sounds::SoundsCaller>();
    _soundCalls->soundManager = soundManager;
    _grid = std::make_unique<grid::Grid>();
    _finalPartyController = std::make_unique<party::FinalPartyController>(this, soundManager);
    if (_eventBus) _eventBus->addSceneEventListener(GameEvent::ADD_EXTRA_MOVES, this, &Board::onAddExtraMoves);
    _matchRecognizer = std::make_unique<match::MatchRecognizer>();
    _powerupManager = std::make_unique<powerups::PowerupManager>(this);
    _reshuffler = std::make_unique<reshuffle::Reshuffler>();
    _reshuffler->initialize(this);
    _reshuffler->addEventListener(GameEvent::NO_POSSIBLE_MOVES, this, &Board::onNoPossibleMoves);
    _reshuffler->addEventListener(GameEvent::RESHUFFLE_STARTED, this, &Board::onReshuffleStarted);
    _collapseMechanics = std::make_unique<collapse::CollapseMechanics>(this);
    _collapseMechanics->addEventListener(collapse::CollapseMechanicsEvent::MOVEMENT_STEP_COMPLETED, this,
                                         &Board::onMovementStepCompleted);
    _iceController = std::make_unique<ice::IceEnviromentController>(this);
    _movesCounter = std::make_unique<moves::MovesCounter>();
    _boardStats = std::make_unique<goals::BoardStats>();
    _inputController = std::make_unique<match::InputController>();
    _inputController->addEventListener(GameEvent::GROUP_HIGHLIGHED, this, &Board::onGroupHighlighted);
    _inputController->initialize(this);
    _fueController = gameplay::core::IFueController::create();
    _isGameCompleted = false;
    _numExtraMovesPurchases = 0;
}

// An earlier explicit dispose makes the call here do nothing. The release afterwards frees what
// dispose only parked, such as the tiles and the tutorial controller.
Board::~Board() {
    dispose();
    _retired.release();
}

const std::vector<double>& Board::colorIDProbabilities() const {
    return _colorIDProbabilities ? *_colorIDProbabilities : NO_SHARES;
}

bool Board::goalHasSubgoals() const { return _goal && !_goal->subgoals().empty(); }

// The order matters: tiles are placed and reshuffled first, then counted into the board stats, and
// only then is the goal built on those stats. Matchable groups are found after the reshuffle,
// since it may have moved tiles. Listeners hear LEVEL_CREATED before SHOW_GOAL. A level without
// subgoals shows no goal and tells the tutorial controller directly that the level has started.
void Board::createLevel(game::settings::levels::LevelParams* levelParams) {
    _levelData = levelParams;
    _levelData->resetTempParams();
    _levelCreator = std::make_unique<level::LevelCreator>(this, _levelData, _eventBus);
    _levelCreator->createLevel();
    _reshuffler->reshuffle();
    _powerupManager->initialize();
    _powerupManager->addEventListener(GameEvent::POWERUP_METER_FILLED, this, &Board::onPowerupMeterFilled);
    _boardStats->update(_grid.get());
    _goal = std::make_unique<goals::Goal>(&_levelData->goalData(), _boardStats.get());
    _goal->addEventListener(goals::GoalEvent::SUBGOAL_DONE, this, &Board::onSubgoalDone);
    _movesCounter->initialize(_levelData->movesData());
    _matchRecognizer->groupFinder().getAllMatchableTileGroups(_grid.get());
    dispatchEventWith(GameEvent::LEVEL_CREATED);
    if (goalHasSubgoals()) {
        dispatchEventWith(GameEvent::SHOW_GOAL);
    } else if (_fueController) {
        _fueController->levelStarted();
    }
}

gameplay::core::IEffectsManager* Board::effectsManager() const {
    return game::settings::DataAccessor::instance().effectsManager().as<gameplay::core::IEffectsManager>();
}

void Board::updateLogic(double dt) {
    // Whatever left the board during the previous tick is no longer on any stack.
    _retired.release();
    // Finished timers are dropped here rather than in their own callbacks, because erasing one
    // there would destroy the function that is still running.
    _timers.erase(std::remove_if(_timers.begin(), _timers.end(), [](const auto& t) { return t->isDone(); }), _timers.end());
    if (auto* effects = effectsManager()) effects->update(dt);
    // Whatever the effects update sets off may have disposed the board, in which case the party
    // and the collapse must not be ticked.
    if (_disposed) return;
    // A steal waits one tick before it counts. If a steal happens in tick 5, tick 6 turns
    // AfterSteal into Due, and from then on the first tick in which the collapse reports the move
    // over runs the reshuffle. If a movement step completes before that, its own reshuffle does
    // the job and the mark is cleared.
    if (_playabilityCheck == Recheck::AfterSteal) _playabilityCheck = Recheck::Due;
    _finalPartyController->updateLogic(dt);
    _collapseMechanics->updateLogic(dt);
    // A steal that set nothing falling ends in no further pass: the board must
    // not rest with moves left and no move, so the check of the pass runs again.
    if (_playabilityCheck == Recheck::Due && _collapseMechanics->isMoveOver()) {
        _playabilityCheck = Recheck::None;
        _reshuffler->reshuffle();
    }
}

// Sets the links each tile kind needs before the caller initialises it. The shared pointer later
// moves into the grid's list, which becomes the owner; the raw pointers returned by the add
// methods own nothing.
template <class T>
std::shared_ptr<T> Board::makeTile() {
    auto t = std::make_shared<T>();
    t->setEventBus(_eventBus);
    t->factoryRealization = _factoryRealization;
    return t;
}

// Listeners are attached before the tile enters the grid, so an event sent while it is being added
// is not missed. The raw pointer has to be taken before the move, which leaves the shared pointer
// empty.
tiles::Tile* Board::addRegularTile(int32_t col, int32_t row, int32_t colorID, uint32_t powerupBits, int32_t size,
                                   bool vertical, bool movable, bool caged, bool iced) {
    auto tile = makeTile<Tile>();
    auto& p = tile->properties();
    p.colorID = colorID;
    p.size = size;
    p.isVertical = vertical;
    p.setIsMovable(movable);
    p.isCaged = caged;
    p.isIced = iced;
    tile->setPowerupTypeBit(powerupBits);
    tile->initialize(col, row, _grid->properties().tileDiameter);
    subscribeRegular(tile.get());
    if (iced) _iceController->addEffectedCell(_grid->getGridSpaceAt(col, row));
    Tile* raw = tile.get();
    addAlreadyInitializedTile(std::move(tile));
    return raw;
}

tiles::Tile* Board::addBaddieTile(int32_t col, int32_t row, int32_t strength) {
    auto tile = makeTile<tiles::BaddieTile>();
    tile->properties().strength = strength;
    tile->initialize(col, row, _grid->properties().tileDiameter);
    subscribeObstacle(tile.get(), true);
    Tile* raw = tile.get();
    addAlreadyInitializedTile(std::move(tile));
    return raw;
}

tiles::Tile* Board::addMagicGemTile(int32_t col, int32_t row, int32_t strength) {
    auto tile = makeTile<tiles::MagicGemTile>();
    tile->properties().strength = strength;
    tile->initialize(col, row, _grid->properties().tileDiameter);
    subscribeObstacle(tile.get(), false);
    Tile* raw = tile.get();
    addAlreadyInitializedTile(std::move(tile));
    return raw;
}

tiles::Tile* Board::addBlackHoleTile(int32_t col, int32_t row, int32_t strength) {
    auto tile = makeTile<tiles::BlackHoleTile>();
    tile->properties().strength = strength;
    tile->initialize(col, row, _grid->properties().tileDiameter);
    subscribeBlackHole(tile.get());
    Tile* raw = tile.get();
    addAlreadyInitializedTile(std::move(tile));
    return raw;
}

tiles::Tile* Board::addDestructibleWallTile(int32_t col, int32_t row, int32_t size, bool vertical, int32_t strength) {
    auto tile = makeTile<tiles::DestructibleTile>();
    tile->initialize(col, row, _grid->properties().tileDiameter);
    tile->properties().size = size;
    tile->properties().isVertical = vertical;
    tile->properties().strength = strength;
    subscribeObstacle(tile.get(), true);
    Tile* raw = tile.get();
    addAlreadyInitializedTile(std::move(tile));
    return raw;
}

tiles::Tile* Board::addDivisibleTile(int32_t col, int32_t row, int32_t size, bool vertical, int32_t colorID) {
    // Initialised, registered and listened to like a regular tile: without that
    // it would occupy no cell, never tick and never be removed.
    auto tile = makeTile<tiles::DivisibleTile>();
    tile->properties().colorID = colorID;
    tile->properties().size = size;
    tile->properties().isVertical = vertical;
    tile->initialize(col, row, _grid->properties().tileDiameter);
    subscribeRegular(tile.get());
    Tile* raw = tile.get();
    addAlreadyInitializedTile(std::move(tile));
    return raw;
}

// Glass hangs on a cell in a slot separate from the tile's, so both can share the cell. It is hit
// through onPlannedDelayedDamageOnSpace when a tile on its cell is about to be damaged.
void Board::addGlassTile(std::shared_ptr<tiles::GlassSpace> glass) {
    glass->addEventListener(GameEvent::GLASS_SPACE_TAKE_DAMAGE, this, &Board::onGlassSpaceTakeDamage);
    _grid->addHangTile(std::move(glass));
}

void Board::addEnviroment(std::shared_ptr<grid::BaseCellEnviroment> environment) {
    // The position is read before the environment is moved into the grid; after the move the
    // pointer is empty.
    _iceController->addEffectedCell(_grid->getGridSpaceAt(environment->col(), environment->row()));
    _grid->addEnviroment(std::move(environment));
}

void Board::removeEnviroment(grid::BaseCellEnviroment* environment) { _grid->removeEnviroment(environment); }

void Board::cageTileAt(int32_t col, int32_t row) {
    Tile* t = _grid->getTileAt(col, row);
    if (t && !t->properties().isCaged) t->cageMe();
}

void Board::iceTileAt(int32_t col, int32_t row, bool animate) {
    Tile* t = _grid->getTileAt(col, row);
    // A tile already iced is left alone, so a repeated request neither replays the sound nor
    // registers its cell twice.
    if (!t || !t->properties().isIceAllowed || t->properties().isIced) return;
    t->iceMe(animate);
    _iceController->addEffectedCell(_grid->getGridSpaceAt(col, row));
    if (_soundManager) _soundManager->playSound("TileIced", 0, 0.4);
}

// Clears the way before the tile claims its cells: a tile at column 2, row 3 with offsets (0, 0)
// and (1, 0) destroys any other tile standing at (2, 3) or (3, 3). Those tiles go straight through
// destroyTile, so they earn no score, fill no meter and are not reported to the collapse from
// here.
void Board::addAlreadyInitializedTile(std::shared_ptr<Tile> tile) {
    Tile* raw = tile.get();
    _grid->tiles().push_back(std::move(tile));
    for (const grid::CellPoint& d : raw->properties().relativeSpacesOccupied) {
        Tile* other = _grid->getTileAt(raw->col() + d.x, raw->row() + d.y);
        if (other && other != raw) destroyTile(other);
    }
    addTileToItsGridSpaces(raw, true, true);
}

// A negative previous column or row means there is no vacated cell to report, as for a tile that
// has not stood anywhere yet.
void Board::addTileToItsGridSpaces(Tile* tile, bool refill, bool announce) {
    _grid->addTile(tile, announce);
    // A moved tile's vacated cell goes to the collapse.
    if (refill && tile->previousCol() >= 0 && tile->previousRow() >= 0 && _collapseMechanics) {
        _collapseMechanics->onTileRemoved(tile->previousCol(), tile->previousRow());
    }
}

// Retiring comes first, so the tile's memory stays valid for the two calls below and for any
// dispatch of the tile still on the stack. The collapse is not told here; a caller that wants the
// cell refilled has to call onTileRemoved itself, with a position saved beforehand.
void Board::destroyTile(Tile* tile) {
    _retired.retire(_grid->removeTile(tile));
    tile->removeListenersOf(this);
    tile->dispose();
}

// Walks cumulative shares, like those PowerupData builds, and takes the first one above the random
// number. With shares 0.2, 0.5, 1 and a draw of 0.35, slot 0 fails and slot 1 is returned. A
// colour of weight 0 repeats the share before it and so is never picked. With no shares, or none
// above the draw, the result is -1.
int32_t Board::randomTileColorID() {
    const double r = zintaro::utils::GameRandom::rules().next01();
    const auto& shares = colorIDProbabilities();
    for (size_t i = 0; i < shares.size(); ++i) {
        if (shares[i] > r) return int32_t(i);
    }
    return -1;
}

void Board::subscribeRegular(Tile* tile) {
    tile->addEventListener(TileEvent::ACTIVATE_SELF, this, &Board::onActivateSelf);
    tile->addEventListener(TileEvent::FINISH_ANIMATING, this, &Board::onFinishAnimating);
    // The lambdas keep this raw pointer, so the caller object has to live as long as the tiles can
    // send events. dispose() therefore shuts it down but leaves it allocated until the board goes.
    sounds::SoundsCaller* calls = _soundCalls.get();
    const auto key = platform::events::ListenerKey::of(this, 1);
    tile->addEventListener(TileEvent::ON_DELAYED_DAMAGE_EFFECTS, key,
                           [calls](platform::events::Event& e) { calls->onTileDelayedDamageEffects(e); });
    tile->addEventListener(TileEvent::VERTICAL_BOUNCE, key, [calls](platform::events::Event& e) { calls->onTileVerticalBounce(e); });
    tile->addEventListener(TileEvent::FINISH_TILE_ROTATION, key,
                           [calls](platform::events::Event& e) { calls->onTileFinishRotation(e); });
    tile->addEventListener(TileEvent::ON_PLANNED_DELAYED_DAMAGE_ON_SPACE, this, &Board::onPlannedDelayedDamageOnSpace);
    tile->addEventListener(TileEvent::TAKE_DIRECT_DAMAGE, this, &Board::onTakeDirectDamage);
    tile->addEventListener(TileEvent::UNCAGED, this, &Board::onUncaged);
    tile->addEventListener(TileEvent::UNICED, this, &Board::onUniced);
}

// Obstacles get fewer listeners than regular tiles. Without the planned-damage one, a hit on an
// obstacle does not spread to its neighbours, and without the finish-animating one it is not sent
// further down from onFinishAnimating.
void Board::subscribeObstacle(Tile* tile, bool iceToo) {
    tile->addEventListener(TileEvent::TAKE_DIRECT_DAMAGE, this, &Board::onTakeDirectDamage);
    if (iceToo) tile->addEventListener(TileEvent::UNICED, this, &Board::onUniced);
}

// A black hole has no listener for direct damage, so a hit on it never reaches onTakeDirectDamage
// and neither scores nor removes it there.
void Board::subscribeBlackHole(Tile* tile) {
    tile->addEventListener(TileEvent::TILE_REQUEST_POST_MOVE_ACTION, this, &Board::onTileRequestPostMoveAction);
    tile->addEventListener(TileEvent::TILE_STOLEN, this, &Board::onTileStolen);
}

void Board::play(std::string_view id, double volume) {
    if (_soundManager) _soundManager->playSound(id, 0, volume);
}

// Returns true only when the tap started a move. Taps are refused once the level is over, while
// tiles are still moving, and for a null tile.
bool Board::onTileClicked(Tile* tile) {
    if (_isGameCompleted || !isMoveOver() || !tile) return false;
    // Read before the attempt, since a hit clears the powerup bits in onTakeDirectDamage.
    const bool powerup = tile->isPowerup();
    // A tap that went ahead starts a move at once: a second tap before the next tick is refused.
    if (!activateTileAttempt(tile, true, false)) return false;
    _collapseMechanics->moveStarted();
    // A powerup the player used (not one set off by another, nor a party bomb).
    if (powerup && !_disposed) dispatchEventWith(GameEvent::POWERUP_USED);
    return true;
}

void Board::onActivateSelf(platform::events::Event& e) {
    Tile* tile = e.data()["tile"].as<Tile>();
    // Forced, so a tile that sets itself off goes ahead even when its group is below the minimum
    // size. Icons stay visible, unlike on a tap.
    if (tile && !tile->destroyed()) activateTileAttempt(tile, false, true);
}

// Finds the tiles matched from this one and either damages them all or, when the group is too
// small, only animates them. Returns true only when damage was started. Unmatchable tiles are
// refused, the tutorial controller may veto powerups, and once the level is over only party bombs
// pass.
bool Board::activateTileAttempt(Tile* tile, bool hideIcons, bool force) {
    using utils::BoardHelper;
    if (!tile->properties().isMatchable()) return false;
    if (tile->isPowerup() && _fueController && !_fueController->allowUsePowerUp()) return false;
    play("TileClick");
    if (_isGameCompleted && tile->activationSource() != BoardHelper::ACTIVATION_SOURCE_PARTY_BOMB) return false;
    const int32_t originCol = tile->col();
    const int32_t originRow = tile->row();
    // Tiles set off by the activate-adjacents powerup are matched in their own mode and are not
    // reported as a newly applied powerup below.
    const bool adjacentSource = tile->activationSource() == BoardHelper::ACTIVATION_SOURCE_ACTIVATE_ADJACENTS_POWERUP;
    auto result = _matchRecognizer->getMatchResult(_grid.get(), _grid->getGridSpaceAt(originCol, originRow), adjacentSource);
    auto& matched = result->matchedTiles;
    if (!matched.empty() && !adjacentSource) {
        _powerupManager->onPowerupActivated(tile);
        if (_eventBus) {
            _eventBus->dispatchSceneEventWith(EventBusConstants::ACHIEVEMENTS_EVENT_POWERUP_WAS_APPLIED, {},
                                              EventBusConstants::TOPIC_ACHIEVEMENTS);
        }
    }
    // Any one of three conditions is enough: the caller forces it, the first matched tile is a
    // powerup, or the group reaches the minimum size. So a match of one powerup goes ahead, while
    // one plain tile needs force.
    const bool goesAhead = force || (!matched.empty() && matched.front()->isPowerup()) ||
                           int32_t(matched.size()) >= BoardHelper::MIN_GROUP_SIZE;
    // Every icon hides at once before the first hit (a view event only).
    if (goesAhead && hideIcons && !_isGameCompleted) {
        for (const auto& t : _grid->tiles()) {
            if (t->properties().colorID >= 0) t->hidePowerUpIcon();
        }
    }
    for (auto it = matched.rbegin(); it != matched.rend(); ++it) {
        Tile* t = *it;
        // A hit on one tile may already have destroyed another in the list. Its pointer can still
        // be read, because destroyed tiles stay in _retired until a later tick.
        if (t->destroyed()) continue;
        t->setIsInGroupForThisAlgorithm(false);
        _movementIterationInfo.isPowerupEffected = result->isPowerupEffected;
        if (!goesAhead) {
            // Given the tapped cell, so the tiles can react relative to it; nothing is damaged on
            // this path.
            t->animateAsTileInGroupTooSmallToActivate(originCol, originRow);
            continue;
        }
        tiles::DelayDirectDamageParams p;
        p.startingTileOriginX = originCol;
        p.startingTileOriginY = originRow;
        p.doTriggerPowerupImmediately = false;
        p.delayValueOverride = -1;
        p.isDestroyByPowerup = result->isPowerupEffected;
        p.isDestroyByAdjacent = result->isAdjacentActivated;
        p.delayBetweenClearing = BoardHelper::getTimeDelayBetweenClearingGroupTilesFromSourceType(tile->activationSource());
        // With adjacent activation a matched tile takes its whole group along through
        // clearAdjacentGroup. Destructible tiles are excepted and take a single ordinary hit.
        if (result->isAdjacentActivated && !t->properties().isDestructible) clearAdjacentGroup(t);
        else t->delayedDirectDamage(p);
    }
    result->dispose();
    if (!goesAhead) return false;
    // Two conditions make an activation cost a move: the tile is not a powerup, and the player
    // tapped it. Tiles set off by a powerup or by the final party leave the counter alone.
    if (!tile->isPowerup() && tile->activationSource() == BoardHelper::ACTIVATION_SOURCE_PLAYER_TAPPED_TILE) {
        _movesCounter->makeMove();
    }
    if (_fueController) _fueController->moveExecuted();
    return true;
}

// Clears the group of one matched tile as a wave running outwards from it. The delay grows with
// the column distance plus the row distance: with the area tile at (2, 3), a tile at (4, 2) is 2 +
// 1 = 3 steps away, lights up after three step delays and is hit ADJACENT_ACTIVATION_DELAY later.
void Board::clearAdjacentGroup(Tile* areaTile) {
    using utils::BoardHelper;
    if (_isGameCompleted) return;
    // Held by value, so regrouping caused by a hit cannot disturb the loop.
    const auto group = _matchRecognizer->groupFinder().getGroupTiles(areaTile->properties().groupID);
    for (auto it = group.rbegin(); it != group.rend(); ++it) {
        Tile* t = *it;
        if (t->destroyed()) continue;
        const double d = BoardHelper::TIME_DELAY_BETWEEN_CLEARING_GROUP_TILES_FROM_SOURCE_ACTIVATE_ADJACENTS_POWERUP *
                         double(std::abs(t->col() - areaTile->col()) + std::abs(t->row() - areaTile->row()));
        t->animateHighlighting(d);
        tiles::DelayDirectDamageParams p;
        p.isDestroyByAdjacent = true;
        p.delayValueOverride = d + BoardHelper::ADJACENT_ACTIVATION_DELAY;
        t->delayedDirectDamage(p);
    }
}

// Settles one hit after the tile has taken it: first powerup use, then obstacle score, and finally
// removal if no strength is left. The destroyed check at the top keeps a tile that is already gone
// from being counted again.
void Board::onTakeDirectDamage(platform::events::Event& e) {
    Tile* tile = e.data()["tile"].as<Tile>();
    if (!tile || tile->destroyed()) return;
    auto& score = game::settings::DataAccessor::instance().scoreAggregator();
    if (tile->powerupActivated()) {
        powerups::PowerupsHelper::playTilePowerUpSound(tile, _soundManager);
        const uint32_t bits = tile->powerupTypeBit();
        // Counts every combination contained in the fired bits, not just the exact one. For bits 5
        // the values 0, 1, 4 and 5 pass the test, so a goal asking for 4 also advances when 5 is
        // fired. Only values below 256 are counted.
        for (uint32_t v = 0; v < 256; ++v) {
            if ((v & bits) == v) _boardStats->incrementPowerupUsed(v, 1);
        }
        tile->setPowerupTypeBit(0);
    }
    auto& p = tile->properties();
    // This stands before the strength test, so an obstacle scores on each hit that weakens it: one
    // that goes from strength 3 to 0 in single steps scores three times. Stolen tiles carry
    // isDisableAnyInfluence and score nothing.
    if (p.isDestructible && tile->didStrengthDecreaseLastTimeITookDamage() && !p.isDisableAnyInfluence) {
        if (p.isBaddie) {
            _soundCalls->playHitBaddieSound();
            score.addScoreForBaddieTile();
        } else {
            _soundCalls->playDestrubleTileSound();
            score.addScoreForDestructibleTile();
        }
    }
    if (tile->destroyed() || p.strength > 0) return;
    _soundCalls->playSound_tileDisappear(tile);
    // A tile taken by a black hole fills no meter and reports no achievement, but it is still
    // removed below and its cell goes to the collapse.
    if (!p.isDisableAnyInfluence) {
        _powerupManager->onTileRemoved(tile);
        if (_eventBus) {
            _eventBus->dispatchSceneEventWith(p.isBaddie ? EventBusConstants::ACHIEVEMENTS_EVENT_BADDIE_TILE_WAS_DESTROYED
                                                         : EventBusConstants::ACHIEVEMENTS_EVENT_TILE_WAS_DESTROYED,
                                              {}, EventBusConstants::TOPIC_ACHIEVEMENTS);
        }
    }
    // Checked again because the powerup manager or an achievement listener may have removed the
    // tile in the meantime.
    if (tile->destroyed()) return;
    // The position is saved before destroyTile disposes the tile, as the collapse needs it
    // afterwards.
    const int32_t col = tile->col();
    const int32_t row = tile->row();
    // The tile is inside its own dispatch: it is disposed now and freed after the tick.
    destroyTile(tile);
    _collapseMechanics->onTileRemoved(col, row);
}

// Spreads a planned hit to the glass on the tile's own cell and to the four cells beside it. Of
// the neighbours only destructible and iced tiles are hit; plain ones are left out, otherwise one
// match could eat its way across the board. Caged or unmatchable tiles and black hole steals
// spread nothing.
void Board::onPlannedDelayedDamageOnSpace(platform::events::Event& e) {
    Tile* tile = e.data()["tile"].as<Tile>();
    auto* planned = e.data()["params"].as<tiles::DelayDirectDamageParams>();
    if (!tile || !planned || tile->destroyed()) return;
    if (!tile->properties().isMatchable() || tile->properties().isCaged || planned->isDestroyByBlackHole) return;
    const double delay = e.data()["delay"].asNumber();
    // Copied because the pointer belongs to the sender's event, and the hits started in the loop
    // may send further events.
    const tiles::DelayDirectDamageParams copy = *planned;
    const int32_t col = tile->col();
    const int32_t row = tile->row();
    const int32_t offsets[5][2] = {{-1, 0}, {0, -1}, {0, 0}, {0, 1}, {1, 0}};
    for (const auto& o : offsets) {
        grid::GridCell* cell = _grid->getGridSpaceAt(col + o[0], row + o[1]);
        if (!cell) continue;
        if (o[0] == 0 && o[1] == 0) {
            if (cell->hangTile) cell->hangTile->delayedDamage(delay);
            continue;
        }
        Tile* n = cell->tile;
        if (!n || n->destroyed()) continue;
        tiles::DelayDirectDamageParams hit;
        hit.doTriggerPowerupImmediately = true;
        // After an adjacent activation the neighbours use the same extra delay as the group
        // itself; otherwise -1 is passed, as for an ordinary match.
        hit.delayValueOverride = copy.isDestroyByAdjacent ? utils::BoardHelper::ADJACENT_ACTIVATION_DELAY : -1;
        hit.isDestroyByPowerup = copy.isDestroyByPowerup;
        hit.startingTileOriginX = copy.startingTileOriginX;
        hit.startingTileOriginY = copy.startingTileOriginY;
        hit.delayBetweenClearing = utils::BoardHelper::TIME_DELAY_BETWEEN_CLEARING_GROUP_TILES_FROM_SOURCE_PLAYER;
        if (n->properties().isDestructible) {
            n->delayedDirectDamage(hit);
        } else if (n->properties().isIced) {
            hit.doTriggerPowerupImmediately = false;
            n->delayedDirectDamage(hit);
        }
    }
}

void Board::onUncaged(platform::events::Event& e) {
    Tile* tile = e.data()["tile"].as<Tile>();
    // A stolen tile loses its cage without sound or score.
    if (!tile || tile->properties().isDisableAnyInfluence) return;
    _soundCalls->tileUncaged();
    game::settings::DataAccessor::instance().scoreAggregator().addScoreForUncagedTile();
}

void Board::onUniced(platform::events::Event& e) {
    Tile* tile = e.data()["tile"].as<Tile>();
    _soundCalls->tiliUnIced();
    _iceController->preventSpeadIce();
    if (!tile || tile->destroyed()) return;
    _iceController->removeEffectedCell(_grid->getGridSpaceAt(tile->col(), tile->row()));
    if (!tile->properties().isMovable()) return;
    const int32_t col = tile->col();
    const int32_t rows = int32_t(_grid->gridCells()[size_t(col)].size());
    // Looks down the column for the next playable cell, passing over unplayable gaps, and stops
    // there whether it is free or not. From row 2, with row 3 unplayable and row 4 empty, the tile
    // moves to row 4; if row 4 is occupied, it stays.
    for (int32_t r = tile->row() + 1; r < rows; ++r) {
        grid::GridCell* cell = _grid->getGridSpaceAt(col, r);
        if (!cell->isPlayableSpace) continue;
        if (!cell->tile) _collapseMechanics->moveTileAcrossAndDownTo(tile, col, r);
        break;
    }
}

void Board::onFinishAnimating(platform::events::Event& e) {
    Tile* tile = e.data()["tile"].as<Tile>();
    if (!tile || tile->destroyed()) return;
    const int32_t col = tile->col();
    const int32_t row = tile->row();
    // A tile in the last row has nothing below it: in a column of 9 cells that is row 8. Unlike
    // onUniced, this looks only at the very next row and does not jump gaps.
    if (row >= int32_t(_grid->gridCells()[size_t(col)].size()) - 1) return;
    grid::GridCell* below = _grid->getPlayableGridSpaceAt(col, row + 1);
    if (below && !below->tile) _collapseMechanics->moveTileAcrossAndDownTo(tile, col, row + 1);
}

// Judges the board once a movement step has ended. The win is tested before the move counter, so a
// last move that completes the goal wins even with 0 moves left: completeLevel sets
// _isGameCompleted, which blocks the out-of-moves branch.
void Board::onMovementStepCompleted(platform::events::Event&) {
    using moves::LevelCompleteReasons;
    _boardStats->update(_grid.get());
    if (_goal && _goal->isDone() && !_isGameCompleted) {
        _gameoverReason = std::string(LevelCompleteReasons::GAMEOVER_REASON_WIN);
        completeLevel();
    }
    _iceController->trySpreadIce();
    _playabilityCheck = Recheck::None;
    // The reshuffler can report that no move is possible through onNoPossibleMoves, which sets the
    // reason. The test below respects it, so an empty move counter does not overwrite that reason.
    _reshuffler->reshuffle();
    if (_gameoverReason != LevelCompleteReasons::GAMEOVER_REASON_NO_MATCHABLE_TILES &&
        _movesCounter->isMovesCounterActive() && _movesCounter->movesLeft() <= 0 && !_isGameCompleted) {
        _gameoverReason = std::string(LevelCompleteReasons::GAMEOVER_REASON_MOVES_EMPTY);
        completeLevel();
    }
    // The combined types have to be current before the next call marks the tiles with them.
    _powerupManager->recalculateCombinedPowerupTypes();
    makeAllTilesOfFulfilledColorIDIntoPotentialPowerups();
    if (_fueController) _fueController->moveEnded();
    _inputController->moveEnded();
    if (!_isGameCompleted && _eventBus) {
        _eventBus->dispatchSceneEventWith(collapse::CollapseMechanicsEvent::MOVEMENT_STEP_COMPLETED,
                                          Value::map({{"isPowerupEffected", _movementIterationInfo.isPowerupEffected}}));
    }
    // Reset only after the event has carried the flag out, so the next step starts without it.
    _movementIterationInfo.Reset();
}

void Board::makeAllTilesOfFulfilledColorIDIntoPotentialPowerups() {
    if (_isGameCompleted) return;
    // Walks a copy of the pointers, so a change to the grid's tile list along the way cannot break
    // the loop.
    std::vector<Tile*> all;
    for (const auto& t : _grid->tiles()) all.push_back(t.get());
    for (Tile* t : all) {
        const int32_t c = t->properties().colorID;
        if (c >= 0 && !t->destroyed()) t->makeIntoPotentialPowerup(_powerupManager->combinedPowerupTypeFor(c));
    }
}

void Board::startTimer(double delay, std::function<void()> callback) {
    _timers.push_back(std::make_shared<base::DelayTimer>(_eventBus, delay, std::move(callback)));
}

// _levelEndStarted lets only the first of several reasons end the level; onAddExtraMoves clears it
// so that a continued level can end again. Moves left are recorded here, before the end sequence
// begins. _isGameCompleted blocks taps at once, while the decision itself waits for the timer.
void Board::completeLevel() {
    if (_disposed || _levelEndStarted) return;
    _levelEndStarted = true;
    _boardStats->setMovesLeftOnLevelCompleted(_movesCounter->movesLeft());
    _isGameCompleted = true;
    startTimer(300, [this] { levelEndDecision(); });
}

// Asks the goal again instead of reading _gameoverReason. A loss sends LEVEL_COMPLETED straight
// away. A win first plays the title, whose end starts the party, whose end starts a timer, and
// only that timer sends LEVEL_COMPLETED.
void Board::levelEndDecision() {
    if (_disposed || !_eventBus) return;
    if (_goal && _goal->isDone()) {
        if (!_listeningForTitle) {
            _listeningForTitle = true;
            _eventBus->addSceneEventListener(GameEvent::LEVELS_COMPLETED_ANIMATION_COMPLETED, this,
                                             &Board::onLevelsCompletedAnimationCompleted);
        }
        _eventBus->dispatchSceneEventWith(GameEvent::LEVELS_COMPLETED_ANIMATION_STARTED);
    } else {
        _eventBus->dispatchSceneEventWith(GameEvent::LEVEL_COMPLETED);
    }
}

void Board::onLevelsCompletedAnimationCompleted(platform::events::Event&) {
    // One party per won level, however often the title reports.
    if (_winSequenceStarted || _disposed) return;
    _winSequenceStarted = true;
    // Added before the party starts, so a party that ends immediately is still heard.
    _finalPartyController->addEventListener(GameEvent::LEVEL_COMPLETE_PARTY_ENDED, this, &Board::onPartyEnded);
    _finalPartyController->startPostGameParty();
    if (_eventBus) _eventBus->dispatchSceneEventWith(GameEvent::ADD_MOVES_IN_FIRE_EFFECT);
}

void Board::onPartyEnded(platform::events::Event&) {
    // Removed at the first report, so a second one cannot start another timer and announce the end
    // twice.
    _finalPartyController->removeEventListener(GameEvent::LEVEL_COMPLETE_PARTY_ENDED, this, &Board::onPartyEnded);
    startTimer(1800, [this] {
        if (!_disposed && _eventBus) _eventBus->dispatchSceneEventWith(GameEvent::LEVEL_COMPLETED);
    });
}

// Reopens a finished level. Both end flags are cleared, so taps work and completeLevel can run
// again. The reshuffle comes before the grouping and the powerup marking, because both depend on
// where the tiles stand.
void Board::onAddExtraMoves(platform::events::Event& e) {
    if (!_levelData) return;
    _isGameCompleted = false;
    _levelEndStarted = false;
    _numExtraMovesPurchases += 1;
    _movesCounter->incrementMovesBy(int32_t(e.data()["moves"].asNumber()));
    _reshuffler->reshuffle();
    _matchRecognizer->groupFinder().getAllMatchableTileGroups(_grid.get());
    makeAllTilesOfFulfilledColorIDIntoPotentialPowerups();
    dispatchEventWith(GameEvent::LEVEL_CONTINUE);
}

void Board::onReshuffleStarted(platform::events::Event& e) { dispatchEventWith(e.type(), e.bubbles(), e.data()); }

// Only records the reason and passes the event on; it does not call completeLevel itself.
void Board::onNoPossibleMoves(platform::events::Event& e) {
    // A level already won stays won: the give-up of the same pass does not rename its end.
    if (!(_isGameCompleted && _gameoverReason == moves::LevelCompleteReasons::GAMEOVER_REASON_WIN)) {
        _gameoverReason = std::string(moves::LevelCompleteReasons::GAMEOVER_REASON_NO_MATCHABLE_TILES);
    }
    dispatchEventWith(e.type(), e.bubbles(), e.data());
}

void Board::onPowerupMeterFilled(platform::events::Event&) {
    play("PowerupMeterFilled");
    if (_fueController) _fueController->powerupBarFilled();
}

void Board::onSubgoalDone(platform::events::Event&) { play("subgoalCompleted"); }

void Board::onTileStolen(platform::events::Event& e) {
    auto* hole = static_cast<tiles::BlackHoleTile*>(e.currentTarget());
    if (_soundManager) _soundManager->playSound("blackHoleCatch", 0, 1);
    std::vector<Tile*> stolen;
    for (const Value& v : e.data().asList()) {
        if (Tile* t = v.as<Tile>()) stolen.push_back(t);
    }
    // The steal comes after the pass's playability check.
    if (!stolen.empty()) _playabilityCheck = Recheck::AfterSteal;
    // The tiles are marked before they are hit, so onTakeDirectDamage gives no score, meter or
    // achievement for them. The black hole flag in the parameters keeps the hit from spreading to
    // neighbours.
    for (Tile* t : stolen) {
        if (t->destroyed()) continue;
        t->properties().isDisableAnyInfluence = true;
        t->setTriggerEffect(false);
        tiles::DelayDirectDamageParams p;
        p.isDestroyByBlackHole = true;
        // A shared pointer, so the hole stays alive for as long as the pending hit refers to it.
        if (hole) p.blackHoleTile = std::static_pointer_cast<tiles::BlackHoleTile>(hole->sharedTile());
        p.startingTileOriginX = t->col();
        p.startingTileOriginY = t->row();
        t->delayedDirectDamage(p);
    }
}

void Board::onTileRequestPostMoveAction(platform::events::Event& e) {
    auto* hole = dynamic_cast<Tile*>(e.currentTarget());
    if (hole && _grid) hole->onMoveCompleted(_grid.get());
}

void Board::onGlassSpaceTakeDamage(platform::events::Event& e) {
    auto* glass = e.data()["glassSpace"].as<tiles::GlassSpace>();
    _soundCalls->playGlassSound();
    // Each hit is heard, but the glass goes only when its strength is used up. The collapse is not
    // told, as no tile has left the cell.
    if (!glass || glass->strength() > 0) return;
    glass->removeListenersOf(this);
    // Inside the glass's own dispatch: disposed now, freed after the tick.
    _retired.retire(_grid->removeHangTile(glass));
}

void Board::onGroupHighlighted(platform::events::Event& e) { _powerupManager->tilesGroupHighlighted(e); }

void Board::onHoverOverTile(Tile* tile) {
    if (_isGameCompleted || !isMoveOver()) return;
    _inputController->onHoverOverTile(tile);
}

// Takes the level apart once; the flag is set first, so a call made from within this one returns
// at the top. It can be running inside a callback of something it shuts down, so objects are
// parked in _retired instead of freed.
void Board::dispose() {
    if (_disposed) return;
    _disposed = true;
    if (_inputController) {
        _inputController->removeListenersOf(this);
        _inputController->dispose();
    }
    _finalPartyController->removeListenersOf(this);
    _finalPartyController->destroy();
    if (_eventBus) {
        if (_listeningForTitle) {
            _eventBus->removeSceneEventListener(GameEvent::LEVELS_COMPLETED_ANIMATION_COMPLETED, this,
                                                &Board::onLevelsCompletedAnimationCompleted);
        }
        _eventBus->removeSceneEventListener(GameEvent::ADD_EXTRA_MOVES, this, &Board::onAddExtraMoves);
    }
    // Copied because destroyTile takes each tile out of the list being walked.
    std::vector<Tile*> all;
    for (const auto& t : _grid->tiles()) all.push_back(t.get());
    for (Tile* t : all) destroyTile(t);
    for (const auto& h : _grid->hangObjects()) {
        h->removeListenersOf(this);
        // Glass leaves the update registry with the board: the registry may outlive it.
        h->dispose();
        _retired.retire(h);
    }
    _iceController->dispose();
    _reshuffler->removeListenersOf(this);
    _reshuffler->dispose();
    _collapseMechanics->removeListenersOf(this);
    _collapseMechanics->dispose();
    _powerupManager->removeListenersOf(this);
    _powerupManager->destroy();
    if (_levelCreator) _levelCreator->dispose();
    _levelData = nullptr;
    // Parked before the grid is disposed, so the environments outlive any call of theirs that is
    // still running.
    for (const auto& env : _grid->environments()) _retired.retire(env);
    _grid->dispose();
    // Stopped now, freed with the board: dispose may run inside a timer's own callback.
    for (const auto& t : _timers) t->dispose();
    _soundManager = nullptr;
    _soundCalls->dispose();
    if (_goal) {
        _goal->removeListenersOf(this);
        _goal->dispose();
    }
    // The tutorial controller may be the caller (its instruction ended the
    // level): it is freed with the board, not now.
    if (_fueController) _retired.retire(std::shared_ptr<gameplay::core::IFueController>(std::move(_fueController)));
    _factoryRealization = nullptr;
    _matchRecognizer->dispose();
    _eventBus = nullptr;
}

}  // namespace zintaro::gameplay::board
