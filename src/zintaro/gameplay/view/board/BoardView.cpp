/*
 * Turns the board model into five stacked layers of views and keeps them in step with it. The
 * initialize method subscribes to the board and its grid, makes the layers and builds views for
 * what the grid already holds; later additions arrive as events and go through the same factories.
 * The list of tile views is shared state: lookups, lifts and returns walk it and skip a view
 * without a parent, because such a view has already left the scene. Lifting a view for the
 * tutorial means giving it another parent at the same screen position, and rendering decides per
 * frame whether the tile layer's clip is needed.
 */
#include "zintaro/gameplay/view/board/BoardView.h"

#include <algorithm>

#include "core/app/IApplicationContext.h"
#include "core/assets/textureManager/ITextureManager.h"
#include "platform/log/Log.h"
#include "zintaro/gameplay/board/Board.h"
#include "zintaro/gameplay/board/events/GameEvent.h"
#include "zintaro/gameplay/board/grid/BaseCellEnviroment.h"
#include "zintaro/gameplay/board/grid/GridEvent.h"
#include "zintaro/gameplay/board/powerups/PowerupType.h"
#include "zintaro/gameplay/board/tiles/BaddieTile.h"
#include "zintaro/gameplay/board/tiles/BaseHangTile.h"
#include "zintaro/gameplay/board/tiles/Tile.h"
#include "zintaro/gameplay/board/utils/BoardHelper.h"
#include "zintaro/gameplay/view/board/Background.h"
#include "zintaro/gameplay/view/board/IBoardViewHost.h"
#include "zintaro/gameplay/view/board/enviroment/EnviromentFactory.h"
#include "zintaro/gameplay/view/board/tiles/DestructibleTileView.h"
#include "zintaro/gameplay/view/board/tiles/TileHighlightView.h"
#include "zintaro/gameplay/view/board/tiles/TilePowerupView.h"
#include "zintaro/gameplay/view/board/tiles/TileView.h"
#include "zintaro/gameplay/view/board/tiles/TileViewFactory.h"

namespace zintaro::gameplay::view::board {

namespace model = ::zintaro::gameplay::board;
using model::events::GameEvent;
using model::grid::GridEvent;
using platform::scene::DisplayObject;
using platform::scene::DisplayObjectContainer;
using platform::scene::Sprite;

namespace {
constexpr std::string_view LOG = "boardview";
// Moves an object into another container where it keeps its place on screen.
void moveKeepingPlace(DisplayObject* object, DisplayObjectContainer* target) {
    if (!object || !target) return;
    // Holds a reference while the object changes parent, so that leaving the old container cannot
    // free it.
    auto keep = object->shared();
    if (!keep) return;
    platform::scene::Point global{object->x(), object->y()};
    // Taken before addChild, which changes the parent. An object at (40, 80) in a layer at (16,
    // 112), with unscaled parents at the origin, has the global point (56, 192); a target at the
    // origin then gives it (56, 192), and a target at (16, 112) gives it (40, 80) again. Only the
    // position is converted, not scale or rotation.
    if (object->parent()) global = object->parent()->localToGlobal(global);
    target->addChild(keep);
    platform::scene::Point local = target->globalToLocal(global);
    object->setPosition(local.x, local.y);
}
}  // namespace

BoardView::BoardView(::core::app::IApplicationContext* context) : _context(context) {
    // Without a context the texture manager stays null.
    if (_context) _tm = _context->getRealization<::core::assets::textureManager::ITextureManager>();
}

BoardView::~BoardView() = default;

void BoardView::listen(bool on) {
    // The flag makes a repeated call do nothing, so no handler is attached twice. Unsubscribing
    // needs the board, so the pointer must still be set when listening is turned off.
    if (!_board || on == _listening) return;
    _listening = on;
    auto& grid = _board->grid();
    if (on) {
        _board->addEventListener(GameEvent::LEVEL_CREATED, this, &BoardView::onLevelCreated);
        grid.addEventListener(GridEvent::ADDED_TILE, this, &BoardView::onAddedTile);
        grid.addEventListener(GridEvent::REMOVED_TILE, this, &BoardView::onRemovedTile);
        grid.addEventListener(GridEvent::ADDED_HANG_TILE, this, &BoardView::onAddedHangTile);
        grid.addEventListener(GridEvent::ADDED_CELL_ENVIROMENT, this, &BoardView::onAddedEnviroment);
    } else {
        _board->removeEventListener(GameEvent::LEVEL_CREATED, this, &BoardView::onLevelCreated);
        grid.removeEventListener(GridEvent::ADDED_TILE, this, &BoardView::onAddedTile);
        grid.removeEventListener(GridEvent::REMOVED_TILE, this, &BoardView::onRemovedTile);
        grid.removeEventListener(GridEvent::ADDED_HANG_TILE, this, &BoardView::onAddedHangTile);
        grid.removeEventListener(GridEvent::ADDED_CELL_ENVIROMENT, this, &BoardView::onAddedEnviroment);
    }
}

void BoardView::initialize(IBoardViewHost* gameView, model::Board* board) {
    _gameView = gameView;
    _board = board;
    // Events can arrive from here on; createTileView ignores a tile until the tile layer exists,
    // and the loops below pick up what the grid already holds.
    listen(true);
    auto layer = [this](float x, float y, bool touchable, float alpha) {
        auto s = std::make_shared<Sprite>();
        s->setPosition(x, y);
        s->setTouchable(touchable);
        s->setAlpha(alpha);
        addChild(s);
        return s;
    };
    // The order of creation is the order of drawing: placemat, tiles, glass, glows, icons. The
    // last two layers take no touches, so a glow or an icon does not block the tile beneath it.
    _backgroundLayer = layer(0, 0, true, 1);
    _tilesLayer = layer(LAYERS_X, LAYERS_Y, true, 1);
    _hangTilesLayer = layer(LAYERS_X, LAYERS_Y, true, 1);
    _tileHighlightLayer = layer(LAYERS_X, LAYERS_Y, false, 1);
    _tilePowerupIconsLayer = layer(LAYERS_X, LAYERS_Y, false, ICON_LAYER_ALPHA);
    if (!_board) return;
    auto& grid = _board->grid();
    for (const auto& hang : grid.hangObjects())
        if (auto v = tiles::TileViewFactory::createHangTileView(hang.get(), _context)) _hangTilesLayer->addChild(v);
    for (int c = 0; c < grid.numCols(); ++c)
        for (int r = 0; r < grid.properties().rows; ++r)
            if (auto* cell = grid.getGridSpaceAt(c, r); cell && cell->tile) createTileView(cell->tile);
    for (const auto& env : grid.environments())
        if (auto v = enviroment::EnviromentFactory::create(env.get(), _context)) {
            // Initialised before it joins the layer, because initialize is what gives the view its
            // place.
            v->initialize();
            _tilesLayer->addChild(v);
        }
}

void BoardView::levelStarted() {
    if (!_board || !_tilesLayer) return;
    const auto& p = _board->grid().properties();
    const float pad = float(Background::EXTRA_PADDING);
    // The rectangle is in the tile layer's own coordinates. With a padding of 6 and a grid 400
    // wide it starts at -3 and is 412 wide, so it ends at 409. It reads the grid's size, so the
    // grid must have its final properties by now.
    _tilesLayer->setClipRect(platform::scene::Rectangle{-pad / 2, -pad / 2, float(p.gridWidth()) + 2 * pad,
                                                        float(p.gridHeight()) + 2 * pad});
}

void BoardView::createTileView(model::tiles::Tile* tile) {
    // The check of the tile layer covers the highlight and icon layers too, since initialize makes
    // them all before it builds a tile view.
    if (!tile || !_tilesLayer) return;
    auto view = tiles::TileViewFactory::createTileView(tile, _context);
    // The list keeps its own reference, so the view outlives its removal from the layer and can
    // still be reached by code that is walking the list.
    _tiles.push_back(view);
    _tilesLayer->addChild(view);
    // The glow and the icon hang in layers of their own rather than under the tile view, so a
    // neighbouring tile or the glass cannot cover them. Either may be null, and is then left out.
    if (view->highlightImagePtr()) _tileHighlightLayer->addChild(view->highlightImagePtr());
    if (view->powerupViewPtr()) _tilePowerupIconsLayer->addChild(view->powerupViewPtr());
}

void BoardView::onAddedTile(platform::events::Event& e) { createTileView(e.data().as<model::tiles::Tile>()); }

void BoardView::onRemovedTile(platform::events::Event&) {
    // Tile views leave on their own, when their removal animation ends.
}

void BoardView::onAddedHangTile(platform::events::Event& e) {
    // The factory may return null, and then nothing is added.
    if (auto v = tiles::TileViewFactory::createHangTileView(e.data().as<model::tiles::BaseHangTile>(), _context))
        _hangTilesLayer->addChild(v);
}

void BoardView::onAddedEnviroment(platform::events::Event& e) {
    if (auto v = enviroment::EnviromentFactory::create(e.data().as<model::grid::BaseCellEnviroment>(), _context)) {
        v->initialize();
        _tilesLayer->addChild(v);
    }
}

void BoardView::onLevelCreated(platform::events::Event&) {
    // A second level event replaces the placemat instead of stacking another one over it.
    if (_background) _background->destroy();
    _background = std::make_shared<Background>(_tm);
    if (_board) _background->initialize(_board->grid());
    _backgroundLayer->addChild(_background);
}

tiles::TileView* BoardView::viewOf(const model::tiles::Tile* tile) const {
    for (const auto& v : _tiles)
        if (v->tile() == tile && v->parent()) return v.get();
    return nullptr;
}

double BoardView::tileDiameter() const { return _board ? double(_board->grid().properties().tileDiameter) : 0; }

int BoardView::forceGroupTileClickContainingTileAt(int col, int row, bool lift) {
    if (!_board) return 0;
    auto& grid = _board->grid();
    auto* cell = grid.getGridSpaceAt(col, row);
    const std::string where = "cell (" + std::to_string(col) + ", " + std::to_string(row) + ")";
    if (!cell) {
        platform::log::warning(LOG, "tutorial: nothing to lift at " + where + ": it is off the grid");
        return 0;
    }
    // The group comes from the same finder the board's match recogniser holds, so the tutorial and
    // the board agree on which tiles belong together.
    const auto group = _board->matchRecognizer().groupFinder().getMatchableGroupForCell(&grid, cell);
    if (int(group.size()) < model::utils::BoardHelper::MIN_GROUP_SIZE) {
        platform::log::warning(LOG, "tutorial: nothing to lift at " + where + ": it holds no group of two or more tiles");
        return 0;
    }
    DisplayObjectContainer* over = _gameView ? _gameView->tilesOverFueLayer() : nullptr;
    int lifted = 0;
    // Without the lift flag no tile view moves and the result is 0, yet the glass layer below
    // still changes parent.
    if (lift && over)
        for (const auto& v : _tiles)
            if (v->tile() && v->parent() && std::find(group.begin(), group.end(), v->tile()) != group.end()) {
                moveKeepingPlace(v.get(), over);
                ++lifted;
            }
    if (over && _hangTilesLayer) {
        // The host's layer stands at the board's corner, so (0, 0) there matches the offset the
        // glass layer had inside this view. It is added after the tiles and therefore stays above
        // them.
        over->addChild(_hangTilesLayer);
        _hangTilesLayer->setPosition(0, 0);
    }
    return lifted;
}

void BoardView::addPowerupMetersToUiOverFueLevel() {
    if (!_gameView) return;
    // A host that returns null for the row or for the layer makes this a no-op, since
    // moveKeepingPlace checks both.
    moveKeepingPlace(_gameView->powerupMetersView(), _gameView->uiOverFueLayer());
}

void BoardView::returnPowerupMetersBackToGameView() {
    if (_gameView) _gameView->returnPowerMetter();
}

int BoardView::calloutAllBaddies() {
    DisplayObjectContainer* over = _gameView ? _gameView->tilesOverFueLayer() : nullptr;
    if (!over) return 0;
    int lifted = 0;
    for (const auto& v : _tiles)
        if (dynamic_cast<tiles::BaddieTileView*>(v.get()) && v->parent()) {
            moveKeepingPlace(v.get(), over);
            ++lifted;
        }
    return lifted;
}

void BoardView::returnAllTilesToTileLayer() {
    for (const auto& v : _tiles) {
        // A view without a parent has finished leaving, and moving it would put it back on screen.
        if (!v->parent()) continue;
        moveKeepingPlace(v.get(), _tilesLayer.get());
        // The icon is not a child of its tile view, so it has to be carried back separately.
        if (auto icon = v->powerupViewPtr()) moveKeepingPlace(icon.get(), _tilePowerupIconsLayer.get());
    }
}

bool BoardView::isEdgePowerup(model::Board& board, const model::tiles::Tile& t) {
    using model::powerups::PowerupType;
    const auto& p = board.grid().properties();
    // In a grid of 8 columns and 6 rows, a column powerup counts in column 0 or 7 and a row
    // powerup in row 0 or 5. A row powerup in column 0 of a middle row does not count.
    return (t.doHavePowerupType(PowerupType::Col) && (t.col() == 0 || t.col() == p.cols - 1)) ||
           (t.doHavePowerupType(PowerupType::Row) && (t.row() == 0 || t.row() == p.rows - 1));
}

bool BoardView::isEdgePowerup(const tiles::TileView& view) const {
    const model::tiles::Tile* t = view.tile();
    // A view that no longer has a tile never qualifies.
    return t && _board && isEdgePowerup(*_board, *t);
}

bool BoardView::FUE_arePotentialPowerupTilesAbleToClearDistantBaddies() const {
    return std::any_of(_tiles.begin(), _tiles.end(), [this](const auto& v) { return isEdgePowerup(*v); });
}

int BoardView::FUE_calloutAndForceClickPotentialPowerupTilesAbleToClearDistantBaddies() {
    DisplayObjectContainer* over = _gameView ? _gameView->tilesOverFueLayer() : nullptr;
    if (!over) return 0;
    int lifted = 0;
    for (const auto& v : _tiles) {
        if (!v->parent() || !isEdgePowerup(*v)) continue;
        moveKeepingPlace(v.get(), over);
        ++lifted;
        if (auto icon = v->powerupViewPtr()) {
            // In its usual layer the icon is shielded from touches by the layer itself. The
            // tutorial layer gives no such promise, so the icon is switched off on its own to let
            // the touch reach the tile.
            icon->setTouchable(false);
            moveKeepingPlace(icon.get(), over);
        }
    }
    return lifted;
}

bool BoardView::tilesReachBeyondClip() const {
    const auto& clip = _tilesLayer->clipRect();
    if (!clip) return false;
    // Tolerates rounding in the bounds, so a view resting exactly on the edge does not count as
    // outside.
    constexpr float EPS = 0.01f;
    for (const auto& child : _tilesLayer->children()) {
        if (!child->hasVisibleArea()) continue;
        // Measured in the tile layer's coordinates, the same space as the clip rectangle.
        const auto b = child->getBounds(_tilesLayer.get());
        if (b.width <= 0 && b.height <= 0) continue;
        if (b.x < clip->x - EPS || b.y < clip->y - EPS || b.right() > clip->right() + EPS ||
            b.bottom() > clip->bottom() + EPS)
            return true;
    }
    return false;
}

void BoardView::render(platform::render::Painter& painter) {
    // With no clip, or with a view crossing it, the ordinary drawing is already right.
    if (!_tilesLayer || !_tilesLayer->clipRect() || tilesReachBeyondClip()) {
        Sprite::render(painter);
        return;
    }
    // Nothing would be cut: the same picture without the scissor's break in the batch.
    const auto clip = _tilesLayer->clipRect();
    _tilesLayer->setClipRect(std::nullopt);
    Sprite::render(painter);
    // Put back before the next frame; without a clip the test above finds nothing outside, and
    // falling tiles would be drawn uncut.
    _tilesLayer->setClipRect(clip);
}

void BoardView::dispose() {
    if (isDisposed()) return;
    // Keeps this view alive until the end of the method, even if a container drops its reference
    // on the way.
    auto keep = shared();
    if (_background) _background->destroy();
    _background.reset();
    // Must run before the board pointer is cleared, or the handlers would stay attached to the
    // model.
    listen(false);
    _board = nullptr;
    _gameView = nullptr;
    _context = nullptr;
    if (_tilesLayer) {
        _tilesLayer->removeFromParent();
        _tilesLayer->dispose();
    }
    if (_backgroundLayer) {
        _backgroundLayer->removeFromParent();
        _backgroundLayer->dispose();
    }
    Sprite::dispose();
    // Views lifted out of the board stay with the layer that holds them.
    _tiles.clear();
}

}  // namespace zintaro::gameplay::view::board
