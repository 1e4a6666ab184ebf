/*
 * Computes which tiles a fired powerup hits. It reads the kinds on the tile, derives one widening
 * value from them, then scans each kind's area and merges it into a shared list. Cells outside the
 * grid are dropped while scanning, so the area loops can run past the edges.
 */
#include "zintaro/gameplay/board/powerups/PowerupMixer.h"

#include <algorithm>

#include "zintaro/gameplay/board/grid/Grid.h"
#include "zintaro/gameplay/board/powerups/PowerupType.h"
#include "zintaro/gameplay/board/tiles/Tile.h"

namespace zintaro::gameplay::board::powerups {

using tiles::Tile;

void PowerupMixer::addCell(int32_t col, int32_t row, std::vector<Tile*>& area) const {
    const auto& p = _grid->properties();
    if (col < 0 || row < 0 || col >= p.cols || row >= p.rows) return;
    if (Tile* t = _grid->getTileAt(col, row)) area.push_back(t);
}

void PowerupMixer::merge(const std::vector<Tile*>& area, std::vector<Tile*>& list) const {
    for (auto it = area.rbegin(); it != area.rend(); ++it) {
        if (std::find(list.begin(), list.end(), *it) == list.end()) list.push_back(*it);
    }
}

std::unique_ptr<PowerupMixerResultData> PowerupMixer::getPowerupAffectedGroup(grid::Grid* grid, grid::GridCell* cell) {
    auto result = std::make_unique<PowerupMixerResultData>();
    // addCell reads the grid from this member, so it is set before any scan.
    _grid = grid;
    Tile* tile = cell ? cell->tile : nullptr;
    // The result is never null; an empty tile list stands for no blast.
    if (!grid || !tile) return result;
    result->isAdjacent = tile->doHavePowerupType(PowerupType::ActivateAdjacent);
    result->isBomb = tile->doHavePowerupType(PowerupType::Bomb);
    result->isCol = tile->doHavePowerupType(PowerupType::Col);
    result->isRow = tile->doHavePowerupType(PowerupType::Row);
    result->isColorClear = tile->doHavePowerupType(PowerupType::ColorClear);
    result->isPartyBomb = tile->doHavePowerupType(PowerupType::PartyBomb);
    result->isSlash = tile->doHavePowerupType(PowerupType::Slash);
    result->isBackSlash = tile->doHavePowerupType(PowerupType::BackSlash);
    result->isAdjacentActivated = result->isAdjacent;
    const bool anyLine = result->isCol || result->isRow || result->isSlash || result->isBackSlash;

    // n is how far an area reaches to each side. Bomb alone gives 1, Bomb with ActivateAdjacent 2,
    // and ActivateAdjacent with a line but no Bomb 0. So Bomb with Col clears three columns, and
    // adding ActivateAdjacent makes it five.
    int32_t n = 0;
    if (result->isBomb) n += 1;
    if (result->isAdjacent && (result->isBomb || !anyLine)) n += 1;

    const int32_t c = tile->col();
    const int32_t r = tile->row();
    const int32_t cols = grid->properties().cols;
    const int32_t rows = grid->properties().rows;
    auto& list = result->tilesResult;
    std::vector<Tile*> area;

    if (result->isCol) {
        area.clear();
        for (int32_t x = c - n; x <= c + n; ++x) {
            for (int32_t y = 0; y < rows; ++y) addCell(x, y, area);
        }
        merge(area, list);
    }
    if (result->isRow) {
        area.clear();
        for (int32_t x = 0; x < cols; ++x) {
            for (int32_t y = r - n; y <= r + n; ++y) addCell(x, y, area);
        }
        merge(area, list);
    }
    // The longer side is enough, since a step of that length from any cell leaves the board.
    const int32_t steps = std::max(cols, rows);
    auto diagonal = [&](int32_t sign) {
        // sign +1: the rising diagonal; -1: the falling one.
        area.clear();
        for (int32_t d = 0; d < steps; ++d) {
            for (int32_t k = -n; k <= n; ++k) {
                // Each step goes both ways from the tile. With sign 1 and the tile at column 4,
                // row 4, d = 1 adds (3,5) here and (5,3) below, each widened sideways by n.
                addCell(c - sign * d + k, r + d, area);
                if (d > 0) addCell(c + sign * d + k, r - d, area);
            }
        }
        merge(area, list);
    };
    if (result->isSlash) diagonal(1);
    if (result->isBackSlash) diagonal(-1);
    // Fixed at 3 by 3; n does not widen it.
    if (result->isPartyBomb) {
        area.clear();
        for (int32_t x = c - 1; x <= c + 1; ++x) {
            for (int32_t y = r - 1; y <= r + 1; ++y) addCell(x, y, area);
        }
        merge(area, list);
    }
    if (result->isBomb || result->isAdjacent) {
        // ActivateAdjacent alone hits a plus of five cells, Bomb alone the full 3 by 3 square, and
        // both together 5 by 5.
        const bool plus = result->isAdjacent && n == 1;
        area.clear();
        for (int32_t x = c - n; x <= c + n; ++x) {
            for (int32_t y = r - n; y <= r + n; ++y) {
                if (!plus || x == c || y == r) addCell(x, y, area);
            }
        }
        merge(area, list);
    }
    if (result->isColorClear) {
        area.clear();
        for (int32_t x = 0; x < cols; ++x) {
            for (int32_t y = 0; y < rows; ++y) {
                Tile* t = grid->getTileAt(x, y);
                // Colour is the only test, so caged or otherwise unmatchable tiles of that colour
                // are hit too.
                if (t && t->properties().colorID == tile->properties().colorID) area.push_back(t);
            }
        }
        merge(area, list);
    }
    // The fired tile was already in its own area, so it now appears twice: a party bomb amid a
    // full board lists 10 entries for 9 tiles. A tile without any kind keeps the list empty, which
    // sends getMatchResult on to the colour group.
    if (!list.empty()) list.push_back(tile);
    return result;
}

}  // namespace zintaro::gameplay::board::powerups
