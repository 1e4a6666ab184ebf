/*
 * Splits the board into colour groups by scanning the cells column by column and flooding from
 * each matchable tile not yet marked. The flood and its placement test work on the newest group,
 * the wanted colour and the grid, all set by the search beforehand. Lookups by cell run a new
 * search, while lookups by id read the last one.
 */
#include "zintaro/gameplay/board/match/TileGroupFinder.h"

#include <algorithm>

#include "zintaro/gameplay/board/grid/Grid.h"
#include "zintaro/gameplay/board/tiles/Tile.h"

namespace zintaro::gameplay::board::match {

using platform::data::Value;
using tiles::Tile;

// Emptied groups stay in as empty lists, so a position in the output still equals the group id.
Value TileGroupFinder::SearchResult::toValue() const {
    platform::data::List groups;
    if (tileGroups) {
        for (const Group& g : *tileGroups) {
            platform::data::List tiles;
            for (Tile* t : g) tiles.push_back(Value::ref<Tile>(t));
            groups.push_back(Value(std::move(tiles)));
        }
    }
    return Value::map({{"tileGroups", Value(std::move(groups))}, {"largestGroupSize", largestGroupSize}});
}

// The result points at the finder's own list, so the next search or dispose changes what an
// earlier result shows.
TileGroupFinder::SearchResult TileGroupFinder::getAllMatchableTileGroups(grid::Grid* grid) {
    _grid = grid;
    auto& cells = grid->gridCells();
    for (auto& column : cells) {
        for (auto& cell : column) {
            // Marks left from the previous search would make take refuse these tiles.
            if (cell->tile) cell->tile->setIsInGroupForThisAlgorithm(false);
        }
    }
    _tileGroups.clear();
    int32_t largest = 0;
    bool cagedSeed = false;
    for (auto& column : cells) {
        for (auto& cell : column) {
            Tile* seed = cell->tile;
            if (!seed || seed->isInGroupForThisAlgorithm() || !seed->properties().isMatchable()) continue;
            // The empty group must exist before the flood, since take appends to the last group
            // and derives the id from the list size.
            _tileGroups.emplace_back();
            _desiredTileColorID = seed->properties().colorID;
            flood(seed->col(), seed->row());
            largest = std::max(largest, int32_t(_tileGroups.back().size()));
            if (seed->properties().isCaged) cagedSeed = true;
        }
    }
    if (cagedSeed) {
        for (size_t i = _tileGroups.size(); i-- > 0;) {
            Group& g = _tileGroups[i];
            // Wholly caged groups are emptied, not erased, so later groups keep index equal to id:
            // emptying group 1 leaves group 2 at index 2.
            if (std::all_of(g.begin(), g.end(), [](Tile* t) { return t->properties().isCaged; })) g = Group{};
        }
        // An emptied group may have been the largest: sizes 4 (all caged) and 3 bring the result
        // from 4 down to 3.
        largest = 0;
        for (const Group& g : _tileGroups) largest = std::max(largest, int32_t(g.size()));
    }
    return {&_tileGroups, largest};
}

bool TileGroupFinder::take(int32_t col, int32_t row) {
    Tile* tile = _grid->getTileAt(col, row);
    if (!tile) return false;
    Group& group = _tileGroups.back();
    // The seed skips this test because the search has already made it.
    if (!group.empty() && !tile->properties().isMatchable()) return false;
    if (tile->properties().colorID != _desiredTileColorID) return false;
    if (tile->isInGroupForThisAlgorithm()) return false;
    tile->setIsInGroupForThisAlgorithm(true);
    tile->properties().groupID = int32_t(_tileGroups.size()) - 1;
    group.push_back(tile);
    return true;
}

// Depth first, left, up, right, down from each tile taken. The walk keeps its
// own stack, so a group as large as the biggest board never deepens the call stack.
void TileGroupFinder::flood(int32_t col, int32_t row) {
    if (!take(col, row)) return;
    _stack.clear();
    _stack.push_back({col, row, 0});
    const int32_t cols = _grid->numCols();
    while (!_stack.empty()) {
        Frame& f = _stack.back();
        if (f.next == 4) {
            _stack.pop_back();
            continue;
        }
        // Copied out, and next advanced, before any push: growing the stack can move its frames
        // and leave f dangling.
        const int32_t c = f.col, r = f.row;
        switch (f.next++) {
            case 0:
                if (c > 0 && take(c - 1, r)) _stack.push_back({c - 1, r, 0});
                break;
            case 1:
                if (r > 0 && take(c, r - 1)) _stack.push_back({c, r - 1, 0});
                break;
            case 2:
                if (c < cols - 1 && take(c + 1, r)) _stack.push_back({c + 1, r, 0});
                break;
            default:
                if (r < int32_t(_grid->gridCells()[size_t(c)].size()) - 1 && take(c, r + 1)) _stack.push_back({c, r + 1, 0});
                break;
        }
    }
}

const TileGroupFinder::Group& TileGroupFinder::getMatchableGroupForCell(grid::Grid* grid, grid::GridCell* cell) {
    static const Group EMPTY;
    // The search rewrites the group ids, so the tile's id is read only afterwards.
    getAllMatchableTileGroups(grid);
    if (!cell || !cell->tile) return EMPTY;
    const int32_t id = cell->tile->properties().groupID;
    if (id < 0 || id >= int32_t(_tileGroups.size())) return EMPTY;
    return _tileGroups[size_t(id)];
}

// Returns a copy, so the caller's list survives a later search.
TileGroupFinder::Group TileGroupFinder::getGroupTiles(int32_t id) const {
    for (const Group& g : _tileGroups) {
        if (!g.empty() && g.front()->properties().groupID == id) return g;
    }
    return {};
}

void TileGroupFinder::dispose() {
    _grid = nullptr;
    _tileGroups.clear();
}

}  // namespace zintaro::gameplay::board::match
