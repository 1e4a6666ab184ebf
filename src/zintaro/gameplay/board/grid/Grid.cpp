/*
 * Implements the board's cell lookups and keeps two views of its contents in step: the owning
 * lists and the plain pointers held by cells. Bounds-checked lookup through getGridSpaceAt()
 * underlies the other queries and the placement methods, so addresses outside the matrix are
 * ignored. Removal methods for tiles and hanging objects hand the owning reference back, which
 * keeps the object alive while its cells are cleared and events or disposal run.
 */
#include "zintaro/gameplay/board/grid/Grid.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "zintaro/gameplay/board/grid/BaseCellEnviroment.h"
#include "zintaro/gameplay/board/grid/GridEvent.h"
#include "zintaro/gameplay/board/tiles/BaseHangTile.h"
#include "zintaro/gameplay/board/tiles/Tile.h"
#include "zintaro/utils/GameRandom.h"

namespace zintaro::gameplay::board::grid {

using platform::data::Value;
using tiles::Tile;

Grid::Grid() : _properties(std::make_unique<GridProperties>()) {}
Grid::~Grid() = default;

GridCell* Grid::getGridSpaceAt(int32_t col, int32_t row) const {
    if (col < 0 || col >= int32_t(_gridCells.size())) return nullptr;
    const Column& column = _gridCells[size_t(col)];
    // The row is checked against this column's own length, so columns still being filled are
    // handled too.
    if (row < 0 || row >= int32_t(column.size())) return nullptr;
    return column[size_t(row)].get();
}

GridCell* Grid::getPlayableGridSpaceAt(int32_t col, int32_t row) const {
    GridCell* c = getGridSpaceAt(col, row);
    return c && c->isPlayableSpace ? c : nullptr;
}

Tile* Grid::getTileAt(int32_t col, int32_t row) const {
    GridCell* c = getGridSpaceAt(col, row);
    return c ? c->tile : nullptr;
}

// Scales the draw by the column count and cuts it: 0.5 with 9 columns gives 4.5, so column 4. The
// count comes from the properties, which must be set before drawing.
int32_t Grid::randomCol() const { return int32_t(zintaro::utils::GameRandom::rules().next01() * _properties->cols); }
int32_t Grid::randomRow() const { return int32_t(zintaro::utils::GameRandom::rules().next01() * _properties->rows); }

// Walks from the given cell and keeps the farthest playable cell met; unplayable cells on the way
// do not stop it. The start itself is not tested, and the result is empty if no playable cell
// follows. On a 5 by 3 grid, going right from (0,0) tests columns 1 to 4; if 4 is unplayable and 3
// is playable, the answer is (3,0).
std::optional<CellPoint> Grid::getPlayableEdgeTile(int32_t col, int32_t row, CellPoint direction) const {
    const int32_t n = std::max(_properties->rows, _properties->cols) - 1;
    std::optional<CellPoint> last;
    int32_t c = col, r = row;
    for (int32_t i = 0; i < n; ++i) {
        c += direction.x;
        r += direction.y;
        if (getPlayableGridSpaceAt(c, r)) last = CellPoint{c, r};
    }
    return last;
}

// Writes only the cells; the owning _tiles list is not touched here, so the tile needs an owner
// elsewhere.
void Grid::addTile(Tile* tile, bool announce) {
    // Cells outside the matrix are skipped: a footprint never writes out of range.
    for (const CellPoint& d : tile->properties().relativeSpacesOccupied) {
        if (GridCell* cell = getGridSpaceAt(tile->col() + d.x, tile->row() + d.y)) cell->tile = tile;
    }
    if (announce) dispatchEventWith(GridEvent::ADDED_TILE, false, Value::ref<Tile>(tile));
}

std::shared_ptr<Tile> Grid::removeTile(Tile* tile) {
    std::shared_ptr<Tile> held;
    auto it = std::find_if(_tiles.begin(), _tiles.end(), [tile](const auto& t) { return t.get() == tile; });
    if (it != _tiles.end()) {
        // This copy keeps the tile alive after the erase, since its footprint and the event below
        // still use it. It stays null if the tile was not in the list.
        held = *it;
        _tiles.erase(it);
    }
    removeTileFromItsGridSpaces(tile);
    dispatchEventWith(GridEvent::REMOVED_TILE, false, Value::ref<Tile>(tile));
    return held;
}

void Grid::removeTileFromItsGridSpaces(Tile* tile) {
    // The address being left is recorded before the caller can assign a new one; validate()
    // compares against it.
    tile->setPreviousCol(tile->col());
    tile->setPreviousRow(tile->row());
    for (const CellPoint& d : tile->properties().relativeSpacesOccupied) {
        GridCell* cell = getGridSpaceAt(tile->col() + d.x, tile->row() + d.y);
        // Another tile may already have been written into this cell, so it is cleared only if it
        // still points to this one.
        if (cell && cell->tile == tile) cell->tile = nullptr;
    }
}

void Grid::addHangTile(std::shared_ptr<tiles::BaseHangTile> object) {
    // Taken before the move, which leaves the shared pointer empty.
    tiles::BaseHangTile* raw = object.get();
    _hangObjects.push_back(std::move(object));
    if (GridCell* cell = getGridSpaceAt(raw->col(), raw->row())) cell->hangTile = raw;
    dispatchEventWith(GridEvent::ADDED_HANG_TILE, false, Value::ref<tiles::BaseHangTile>(raw));
}

std::shared_ptr<tiles::BaseHangTile> Grid::removeHangTile(tiles::BaseHangTile* object) {
    if (GridCell* cell = getGridSpaceAt(object->col(), object->row()); cell && cell->hangTile == object) {
        cell->hangTile = nullptr;
    }
    std::shared_ptr<tiles::BaseHangTile> held;
    auto it = std::find_if(_hangObjects.begin(), _hangObjects.end(), [object](const auto& h) { return h.get() == object; });
    if (it != _hangObjects.end()) {
        held = *it;
        _hangObjects.erase(it);
    }
    // Runs after the object has left its cell and the list; the held reference keeps it alive
    // meanwhile.
    object->dispose();
    return held;
}

void Grid::addEnviroment(std::shared_ptr<BaseCellEnviroment> environment) {
    BaseCellEnviroment* raw = environment.get();
    if (GridCell* cell = getGridSpaceAt(raw->col(), raw->row())) cell->setEnviroment(raw);
    _environments.push_back(std::move(environment));
    dispatchEventWith(GridEvent::ADDED_CELL_ENVIROMENT, false, Value::ref<BaseCellEnviroment>(raw));
}

void Grid::removeEnviroment(BaseCellEnviroment* environment) {
    auto it = std::find_if(_environments.begin(), _environments.end(),
                           [environment](const auto& e) { return e.get() == environment; });
    if (it != _environments.end()) _environments.erase(it);
}

void Grid::validate() const {
    for (const Column& column : _gridCells) {
        for (const auto& cell : column) {
            Tile* t = cell->tile;
            if (!t) continue;
            // A tile must sit in the cell that bears its own column and row; merely belonging to
            // its footprint does not satisfy the checks below.
            if (getTileAt(cell->col(), cell->row()) != t) throw std::string("Error: wrong work of grid getTileAt");
            if (cell->col() != t->col()) {
                throw "Error cols: " + std::to_string(cell->col()) + "!=" + std::to_string(t->col());
            }
            if (cell->row() != t->row()) {
                throw "Error rows: " + std::to_string(cell->row()) + "!=" + std::to_string(t->row());
            }
            // A negative previous column skips this check; otherwise a tile may have shifted by
            // one column at most.
            if (t->previousCol() >= 0 && std::abs(t->previousCol() - t->col()) > 1) {
                throw "Error diff previous col: " + std::to_string(t->previousCol()) + "!=" + std::to_string(t->col());
            }
            // Converts the horizontal position to columns and allows one column of difference: x =
            // 130 with diameter 50 gives 2.6, which passes for column 2 and throws for column 1.
            const double xCols = t->x() / double(t->tileDiameter());
            if (std::fabs(xCols - t->col()) > 1) {
                throw "Error xposition: " + std::to_string(xCols) + "!=" + std::to_string(t->col());
            }
        }
    }
}

void Grid::dispose() {
    // Cells drop their plain pointers first, so none is left pointing at an object freed by the
    // list clears below.
    for (Column& column : _gridCells) {
        for (auto& cell : column) cell->destroy();
    }
    _gridCells.clear();
    _environments.clear();
    _hangObjects.clear();
    _tiles.clear();
}

}  // namespace zintaro::gameplay::board::grid
