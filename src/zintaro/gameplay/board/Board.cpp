#include "zintaro/gameplay/board/Board.h"

#include <algorithm>

#include "core/sounds/ISoundManager.h"
#include "zintaro/game/settings/DataAccessor.h"
#include "zintaro/game/settings/EventBusConstants.h"
#include "zintaro/game/settings/levels/LevelParams.h"
#include "zintaro/gameplay/board/events/GameEvent.h"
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
const std::vector<double> NO_SHARES;
}

Board::Board(::core::fsm::IFSMFactory* fsmFactory, ::core::eventbus::IQovEventBus* eventBus,
             ::core::sounds::ISoundManager* soundManager)
    : _factoryRealization(fsmFactory), _eventBus(eventBus), _soundManager(soundManager) {
    _grid = std::make_unique<grid::Grid>();
    _matchRecognizer = std::make_unique<match::MatchRecognizer>();
    _collapseMechanics = std::make_unique<collapse::CollapseMechanics>(this);
    _iceController = std::make_unique<ice::IceEnviromentController>(this);
    _inputController = std::make_unique<match::InputController>();
    _inputController->addEventListener(GameEvent::GROUP_HIGHLIGHED, this, &Board::onGroupHighlighted);
    _inputController->initialize(this);
    _fueController = gameplay::core::IFueController::create();
    _isGameCompleted = false;
    _numExtraMovesPurchases = 0;
    _movementIterationInfo = std::make_unique<collapse::MovementIterationInfo>();
}

Board::~Board() {
    dispose();
    _retired.release();
}

const std::vector<double>& Board::colorIDProbabilities() const {
    return _colorIDProbabilities ? *_colorIDProbabilities : NO_SHARES;
}

bool Board::goalHasSubgoals() const {
    if (!_levelData) return false;
    const auto& g = _levelData->goalData();
    return g.scoreRequired() != 0 || g.doClearBaddies() || g.doClearCages() || g.doClearGlass() ||
           g.doClearImmovableTiles() || g.doClearMagicGems() || !g.powerupsRequired().empty();
}

void Board::createLevel(game::settings::levels::LevelParams* levelParams) {
    _levelData = levelParams;
    _levelData->resetTempParams();
    _levelCreator = std::make_unique<level::LevelCreator>(this, _levelData, _eventBus);
    _levelCreator->createLevel();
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
    _timers.erase(std::remove_if(_timers.begin(), _timers.end(), [](const auto& t) { return t->isDone(); }), _timers.end());
    if (auto* effects = effectsManager()) effects->update(dt);
    if (_collapseMechanics) _collapseMechanics->updateLogic(dt);
}

template <class T>
std::shared_ptr<T> Board::makeTile() {
    auto t = std::make_shared<T>();
    t->setEventBus(_eventBus);
    t->factoryRealization = _factoryRealization;
    return t;
}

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

void Board::addGlassTile(std::shared_ptr<tiles::GlassSpace> glass) {
    glass->addEventListener(GameEvent::GLASS_SPACE_TAKE_DAMAGE, this, &Board::onGlassSpaceTakeDamage);
    _grid->addHangTile(std::move(glass));
}

void Board::addEnviroment(std::shared_ptr<grid::BaseCellEnviroment> environment) {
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
    if (!t || !t->properties().isIceAllowed || t->properties().isIced) return;
    t->iceMe(animate);
    _iceController->addEffectedCell(_grid->getGridSpaceAt(col, row));
    if (_soundManager) _soundManager->playSound("TileIced", 0, 0.4);
}

void Board::addAlreadyInitializedTile(std::shared_ptr<Tile> tile) {
    Tile* raw = tile.get();
    _grid->tiles().push_back(std::move(tile));
    for (const grid::CellPoint& d : raw->properties().relativeSpacesOccupied) {
        Tile* other = _grid->getTileAt(raw->col() + d.x, raw->row() + d.y);
        if (other && other != raw) destroyTile(other);
    }
    addTileToItsGridSpaces(raw, true, true);
}

void Board::addTileToItsGridSpaces(Tile* tile, bool refill, bool announce) {
    _grid->addTile(tile, announce);
    if (refill && tile->previousCol() >= 0 && tile->previousRow() >= 0) {
        _collapseMechanics->onTileRemoved(tile->previousCol(), tile->previousRow());
    }
}

void Board::destroyTile(Tile* tile) {
    _retired.retire(_grid->removeTile(tile));
    tile->removeListenersOf(this);
    tile->dispose();
}

int32_t Board::randomTileColorID() {
    const double r = zintaro::utils::GameRandom::rules().next01();
    const auto& shares = colorIDProbabilities();
    for (size_t i = 0; i < shares.size(); ++i) {
        if (shares[i] > r) return int32_t(i);
    }
    return -1;
}

void Board::subscribeRegular(Tile* tile) {
    tile->addEventListener(TileEvent::TAKE_DIRECT_DAMAGE, this, &Board::onTakeDirectDamage);
    tile->addEventListener(TileEvent::FINISH_ANIMATING, this, &Board::onFinishAnimating);
    for (auto type : {TileEvent::ACTIVATE_SELF, TileEvent::ON_DELAYED_DAMAGE_EFFECTS,
                      TileEvent::ON_PLANNED_DELAYED_DAMAGE_ON_SPACE, TileEvent::UNCAGED, TileEvent::UNICED,
                      TileEvent::VERTICAL_BOUNCE, TileEvent::FINISH_TILE_ROTATION}) {
        tile->addEventListener(type, this, &Board::onTileEventForLaterHandling);
    }
}

void Board::subscribeObstacle(Tile* tile, bool iceToo) {
    tile->addEventListener(TileEvent::TAKE_DIRECT_DAMAGE, this, &Board::onTakeDirectDamage);
    if (iceToo) tile->addEventListener(TileEvent::UNICED, this, &Board::onTileEventForLaterHandling);
}

void Board::subscribeBlackHole(Tile* tile) {
    tile->addEventListener(TileEvent::TILE_REQUEST_POST_MOVE_ACTION, this, &Board::onTileRequestPostMoveAction);
    tile->addEventListener(TileEvent::TILE_STOLEN, this, &Board::onTileStolen);
}

void Board::onTileEventForLaterHandling(platform::events::Event&) {}

void Board::onTakeDirectDamage(platform::events::Event& e) {
    Tile* tile = e.data()["tile"].as<Tile>();
    if (!tile || tile->destroyed()) return;
    if (tile->properties().strength > 0) return;
    if (!tile->properties().isDisableAnyInfluence && _eventBus) {
        _eventBus->dispatchSceneEventWith(tile->properties().isBaddie
                                              ? EventBusConstants::ACHIEVEMENTS_EVENT_BADDIE_TILE_WAS_DESTROYED
                                              : EventBusConstants::ACHIEVEMENTS_EVENT_TILE_WAS_DESTROYED,
                                          {}, EventBusConstants::TOPIC_ACHIEVEMENTS);
    }
    const int32_t col = tile->col(), row = tile->row();
    // The tile is inside its own dispatch: it is disposed now and freed after the tick.
    destroyTile(tile);
    _collapseMechanics->onTileRemoved(col, row);
}

void Board::onFinishAnimating(platform::events::Event& e) {
    Tile* tile = e.data()["tile"].as<Tile>();
    if (!tile || tile->destroyed()) return;
    const int32_t below = tile->row() + 1;
    grid::GridCell* cell = _grid->getPlayableGridSpaceAt(tile->col(), below);
    if (cell && !cell->tile) _collapseMechanics->moveTileAcrossAndDownTo(tile, tile->col(), below);
}

void Board::onTileStolen(platform::events::Event& e) {
    auto* hole = static_cast<tiles::BlackHoleTile*>(e.currentTarget());
    if (_soundManager) _soundManager->playSound("blackHoleCatch", 0, 1);
    std::vector<Tile*> stolen;
    for (const Value& v : e.data().asList()) {
        if (Tile* t = v.as<Tile>()) stolen.push_back(t);
    }
    for (Tile* t : stolen) {
        if (t->destroyed()) continue;
        t->properties().isDisableAnyInfluence = true;
        t->setTriggerEffect(false);
        tiles::DelayDirectDamageParams p;
        p.isDestroyByBlackHole = true;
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
    if (!glass || glass->strength() > 0) return;
    glass->removeListenersOf(this);
    // Inside the glass's own dispatch: disposed now, freed after the tick.
    _retired.retire(_grid->removeHangTile(glass));
}

void Board::onGroupHighlighted(platform::events::Event&) {}

void Board::onHoverOverTile(Tile* tile) {
    if (_isGameCompleted || !isMoveOver()) return;
    _inputController->onHoverOverTile(tile);
}

void Board::dispose() {
    if (_disposed) return;
    _disposed = true;
    if (_inputController) {
        _inputController->removeListenersOf(this);
        _inputController->dispose();
    }
    std::vector<Tile*> all;
    for (const auto& t : _grid->tiles()) all.push_back(t.get());
    for (Tile* t : all) destroyTile(t);
    for (const auto& h : _grid->hangObjects()) {
        h->removeListenersOf(this);
        _retired.retire(h);
    }
    _iceController->dispose();
    _collapseMechanics->dispose();
    if (_levelCreator) _levelCreator->dispose();
    _levelData = nullptr;
    for (const auto& env : _grid->environments()) _retired.retire(env);
    _grid->dispose();
    _timers.clear();
    _soundManager = nullptr;
    _fueController.reset();
    _factoryRealization = nullptr;
    _matchRecognizer->dispose();
    _eventBus = nullptr;
}

}  // namespace zintaro::gameplay::board
