/*
 * Holds plain values that tile code reads and writes directly, with no checks or events; only
 * movable and matchable go through accessors.
 */
#pragma once
#include <cstdint>
#include <vector>

#include "zintaro/gameplay/board/grid/CellPoint.h"

namespace zintaro::gameplay::board::tiles {

// A tile's flags and numbers. The movable and matchable reads are derived:
// an iced tile is neither.
class TileProperties {
public:
    int32_t colorID = -1;
    int32_t strength = 1;
    int32_t size = 1;
    bool isBaddie = false;
    bool isCaged = false;
    bool isDestructible = false;
    bool isIced = false;
    bool isVertical = false;
    int32_t gridWidth = 1;
    int32_t gridHeight = 1;
    int32_t groupID = 0;
    // Filled by Tile::initialize from gridWidth and gridHeight, so both must be set before it;
    // emptied on dispose.
    std::vector<grid::CellPoint> relativeSpacesOccupied;
    bool isMagicGem = false;
    bool isIceAllowed = true;
    bool isCageAllowed = true;
    bool isBlackHole = false;
    bool isDisableAnyInfluence = false;

    bool isMovable() const { return _isMovable && !isIced; }
    // Stores the flag under the ice, so it takes effect once the tile is uniced.
    void setIsMovable(bool v) { _isMovable = v; }
    bool isMatchable() const { return _isMatchable && !isIced; }
    void setIsMatchable(bool v) { _isMatchable = v; }
    bool isMatchableDefault() const { return _isMatchable; }

private:
    bool _isMatchable = true;
    bool _isMovable = false;
};

}  // namespace zintaro::gameplay::board::tiles
