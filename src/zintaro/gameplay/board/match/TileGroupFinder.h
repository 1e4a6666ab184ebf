#pragma once
#include <cstdint>
#include <vector>

#include "platform/data/Value.h"

namespace zintaro::gameplay::board::grid {
class Grid;
class GridCell;
}  // namespace zintaro::gameplay::board::grid
namespace zintaro::gameplay::board::tiles {
class Tile;
}

namespace zintaro::gameplay::board::match {

// Partitions the board into groups of orthogonally adjacent matchable tiles of
// one colour; a group's id is its index, written into each of its tiles.
class TileGroupFinder {
public:
    using Group = std::vector<tiles::Tile*>;

    struct SearchResult {
        const std::vector<Group>* tileGroups = nullptr;
        int32_t largestGroupSize = 0;
        // {tileGroups: [[tile refs]], largestGroupSize} as loose data.
        platform::data::Value toValue() const;
    };

    SearchResult getAllMatchableTileGroups(grid::Grid* grid);
    // A full search, then the group of the cell's tile (possibly an emptied one).
    const Group& getMatchableGroupForCell(grid::Grid* grid, grid::GridCell* cell);
    // The first non-empty group of the last search whose first tile carries the id; else empty.
    Group getGroupTiles(int32_t id) const;
    const std::vector<Group>& tileGroups() const { return _tileGroups; }
    void dispose();

private:
    struct Frame {
        int32_t col, row;
        int next;  // the neighbour to try next: 0 left, 1 up, 2 right, 3 down
    };
    void flood(int32_t col, int32_t row);
    // Places the tile of the cell in the current group when it belongs there.
    bool take(int32_t col, int32_t row);

    int32_t _desiredTileColorID = -1;
    grid::Grid* _grid = nullptr;
    std::vector<Group> _tileGroups;
    std::vector<Frame> _stack;
};

}  // namespace zintaro::gameplay::board::match
