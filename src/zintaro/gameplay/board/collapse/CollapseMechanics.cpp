/*
 * Decides when the board is at rest and moves tiles into empty cells. Each tick scans the grid;
 * once motion and queued damage have just ended, settle runs a movement step, which tries diagonal
 * slides and then straight falls. If a tile moves, the rest flag drops and the cycle repeats after
 * the landing; if none does, the step-completed event goes out. onTileRemoved works outside that
 * cycle and fills one cell from the nearest tile above or with a new one. Rows count downward, so
 * r + 1 lies below r.
 */
#include "zintaro/gameplay/board/collapse/CollapseMechanics.h"

#include <algorithm>

#include "zintaro/gameplay/board/Board.h"
#include "zintaro/gameplay/board/collapse/CollapseMechanicsEvent.h"
#include "zintaro/gameplay/board/tiles/Tile.h"

namespace zintaro::gameplay::board::collapse {

using tiles::Tile;

void CollapseMechanics::updateLogic(double) {
    if (!_board) return;
    const bool was = _isMoveOver;
    _isMoveOver = true;
    for (const auto& column : _board->grid().gridCells()) {
        for (const auto& cell : column) {
            Tile* t = cell->tile;
            if (t && (t->isInMovingState() || t->isQueuedToTakeDamage())) {
                _isMoveOver = false;
                break;
            }
        }
        if (!_isMoveOver) break;
    }
    // Only the change from busy to resting settles the board; a board that stays at rest is
    // scanned each tick without a new step or event.
    if (!was && _isMoveOver) settle();
}

void CollapseMechanics::settle() {
    _isMoveOver = true;
    movementStep();
    // moveTileAcrossAndDownTo clears the flag during the step, so a flag still set means that
    // nothing moved.
    if (_isMoveOver && _board) dispatchEventWith(CollapseMechanicsEvent::MOVEMENT_STEP_COMPLETED);
}

void CollapseMechanics::movementStep() {
    grid::Grid& g = _board->grid();
    const int32_t cols = g.numCols();
    for (int32_t c = 0; c < cols; ++c) {
        const int32_t rows = int32_t(g.gridCells()[size_t(c)].size());
        for (int32_t r = 0; r < rows; ++r) {
            Tile* t = g.getTileAt(c, r);
            if (!t || t->isInMovingState()) continue;
            // The left side is tried first, so a tile that could slide either way goes left.
            if (!trySlide(t, -1)) trySlide(t, 1);
        }
    }
    for (int32_t c = 0; c < cols; ++c) {
        const int32_t rows = int32_t(g.gridCells()[size_t(c)].size());
        for (int32_t r = 0; r < rows; ++r) {
            if (!g.getPlayableGridSpaceAt(c, r) || g.getTileAt(c, r)) continue;
            // Only the nearest tile above may fall into the gap. If it cannot move, it blocks the
            // tiles over it and the cell stays empty in this loop.
            for (int32_t up = r - 1; up >= 0; --up) {
                Tile* above = g.getTileAt(c, up);
                if (!above) continue;
                if (above->properties().isMovable()) moveTileAcrossAndDownTo(above, c, r);
                break;
            }
        }
    }
}

bool CollapseMechanics::trySlide(Tile* t, int32_t d) {
    grid::Grid& g = _board->grid();
    const int32_t c = t->col(), r = t->row();
    if (!t->properties().isMovable()) return false;
    grid::GridCell* side = g.getPlayableGridSpaceAt(c + d, r);
    if (!side || side->tile) return false;
    grid::GridCell* below = g.getPlayableGridSpaceAt(c + d, r + 1);
    if (!below || below->tile) return false;
    grid::GridCell* above = g.getPlayableGridSpaceAt(c, r - 1);
    grid::GridCell* sideAbove = g.getPlayableGridSpaceAt(c + d, r - 1);
    const bool aboveMovable = above && above->tile && above->tile->properties().isMovable();
    const bool sideAboveOpen = sideAbove && (!sideAbove->tile || sideAbove->tile->properties().isMovable());
    // The slide is refused when a movable tile sits on top of this one and the cell above the side
    // cell is empty or holds a movable tile. For a tile at column 3, row 4 sliding left to (2, 5),
    // those are the cells (3, 3) and (2, 3).
    if (aboveMovable && sideAboveOpen) return false;
    moveTileAcrossAndDownTo(t, c + d, r + 1);
    return true;
}

void CollapseMechanics::moveTileAcrossAndDownTo(Tile* t, int32_t c2, int32_t r2) {
    if (!_board || !t || t->destroyed()) return;
    grid::Grid& g = _board->grid();
    _isMoveOver = false;
    const bool colChanges = t->col() != c2;
    const bool rowChanges = t->row() != r2;
    if (colChanges) {
        // The tile and the unbroken run of movable tiles above it hop. This has to come before the
        // removal below: with the tile already gone from its cell, the walk would stop at its
        // first step.
        for (int32_t r = t->row(); r >= 0; --r) {
            Tile* hop = g.getTileAt(t->col(), r);
            if (!hop || !hop->properties().isMovable()) break;
            hop->doALittleHop();
        }
    }
    // The tile leaves the grid while its column and row still name the old cell, and is put back
    // only after both are updated.
    g.removeTileFromItsGridSpaces(t);
    if (colChanges) {
        t->setCol(c2);
        t->moveHorizontallyStart();
    }
    if (rowChanges) {
        t->setRow(r2);
        t->moveVerticallyStart();
    }
    _board->addTileToItsGridSpaces(t);
    // On down through every empty cell below, one cell at a time (holes are
    // passed over), in a loop rather than a call per cell.
    const int32_t rows = int32_t(g.gridCells()[size_t(c2)].size());
    // The board and the tile are checked again on each turn, since the calls in the body may
    // change both. From row 2, with a hole at 3, an empty cell at 4 and a tile at 5, the tile ends
    // at row 4.
    for (int32_t r = t->row() + 1; _board && !t->destroyed() && r < rows; ++r) {
        grid::GridCell* cell = g.getGridSpaceAt(c2, r);
        if (cell->tile) break;
        if (!cell->isPlayableSpace) continue;
        _isMoveOver = false;
        g.removeTileFromItsGridSpaces(t);
        t->setRow(r);
        t->moveVerticallyStart();
        _board->addTileToItsGridSpaces(t);
    }
}

void CollapseMechanics::onTileRemoved(int32_t col, int32_t row) {
    if (!_board) return;
    grid::Grid& g = _board->grid();
    for (int32_t up = row - 1; up >= 0; --up) {
        Tile* above = g.getTileAt(col, up);
        if (!above) continue;
        // An unmovable tile above leaves the cell empty and also prevents a spawn; a new tile
        // comes only when no tile is left above in the column.
        if (above->properties().isMovable()) moveTileAcrossAndDownTo(above, col, row);
        return;
    }
    spawnInto(col, row);
}

void CollapseMechanics::spawnInto(int32_t col, int32_t row) {
    grid::Grid& g = _board->grid();
    // A new tile falls in: the board is not at rest until it has landed.
    _isMoveOver = false;
    double refY = 0, refVel = 0, refAcc = 0;
    const int32_t rows = int32_t(g.gridCells()[size_t(col)].size());
    for (int32_t r = row; r < rows; ++r) {
        grid::GridCell* cell = g.getPlayableGridSpaceAt(col, r);
        if (!cell || !cell->tile) continue;
        // Tiles already inside the board are skipped; the first one found with a negative y is
        // still waiting above the top edge, and the new tile must queue up behind it.
        if (cell->tile->y() < 0) {
            const tiles::MovingDetails d = cell->tile->getMovingDetails();
            refY = cell->tile->y();
            refVel = d.yVel;
            refAcc = d.yVelAcceleration;
            break;
        }
    }
    const int32_t color = _board->randomTileColorID();
    Tile* t = _board->addRegularTile(col, row, color, 0, 1, false, true, false, false);
    // With a diameter of 50 and no waiting tile, the new one starts at -50; behind a tile at -30
    // it starts at -80, so the two do not overlap.
    t->setY(std::min(0.0, refY) - g.properties().tileDiameter);
    t->moveVerticallyStart(std::min(0.0, refVel), std::max(0.0, refAcc));
}

}  // namespace zintaro::gameplay::board::collapse
