#pragma once
#include "zintaro/gameplay/board/tiles/Tile.h"

namespace zintaro::gameplay::board::tiles {

// A wall: an obstacle that only hits remove.
class DestructibleTile : public Tile {
public:
    void initialize(int32_t col, int32_t row, double diameter) override;
};

}  // namespace zintaro::gameplay::board::tiles
