/*
 * Maintains the list of spreader cells and, through trySpreadIce(), lets one random spreader
 * freeze a neighbour. Each failed draw picks both a new spreader and a new direction, until a tile
 * freezes or the attempt limit ends the search.
 */
#include "zintaro/gameplay/board/ice/IceEnviromentController.h"

#include <algorithm>

#include "zintaro/gameplay/board/Board.h"
#include "zintaro/gameplay/board/tiles/Tile.h"
#include "zintaro/utils/GameRandom.h"

namespace zintaro::gameplay::board::ice {

void IceEnviromentController::addEffectedCell(grid::GridCell* cell) {
    if (!cell) return;
    if (std::find(_infectiousIceGridSpaces.begin(), _infectiousIceGridSpaces.end(), cell) == _infectiousIceGridSpaces.end()) {
        _infectiousIceGridSpaces.push_back(cell);
    }
}

void IceEnviromentController::removeEffectedCell(grid::GridCell* cell) {
    auto it = std::find(_infectiousIceGridSpaces.begin(), _infectiousIceGridSpaces.end(), cell);
    if (it != _infectiousIceGridSpaces.end()) _infectiousIceGridSpaces.erase(it);
}

void IceEnviromentController::trySpreadIce() {
    // The flag works opposite to its name: true permits the spread. It starts false, so the first
    // call only arms it, and preventSpeadIce() makes one later call do the same.
    if (_preventNextSpread) {
        _iceSpreadAttemptCount = 0;
        spread();
    }
    _preventNextSpread = true;
}

void IceEnviromentController::spread() {
    // The empty check also protects the index drawn below, which needs at least one element.
    if (!_board || _infectiousIceGridSpaces.empty() || _board->isGameCompleted()) return;
    auto& random = zintaro::utils::GameRandom::rules();
    while (true) {
        grid::GridCell* from =
            _infectiousIceGridSpaces[size_t(random.next01() * double(_infectiousIceGridSpaces.size()))];
        const int d = int(random.next01() * 4);
        int32_t col = from->col(), row = from->row();
        // Row 0 is at the top, so 0 is up, 1 right, 2 down and 3 left.
        if (d == 0) row -= 1;
        else if (d == 1) col += 1;
        else if (d == 2) row += 1;
        else col -= 1;
        tiles::Tile* t = _board->grid().getTileAt(col, row);
        // A neighbour outside the grid yields no tile and counts as a failed draw like the others.
        const bool fails = !t || !t->properties().isMovable() || t->properties().isCaged || t->properties().isIced;
        if (!fails) {
            _board->iceTileAt(col, row, true);
            return;
        }
        if (_iceSpreadAttemptCount > MAX_FAILED_DRAWS) return;
        _iceSpreadAttemptCount += 1;
    }
}

void IceEnviromentController::dispose() {
    _infectiousIceGridSpaces.clear();
    _board = nullptr;
}

}  // namespace zintaro::gameplay::board::ice
