#pragma once
#include "zintaro/gameplay/board/tiles/Tile.h"

namespace zintaro::gameplay::board::tiles {

// A coloured tile without cage or liana, placed only from a level's specific tiles.
class DivisibleTile : public Tile {
public:
    void initialize(int32_t col, int32_t row, double diameter) override {
        Tile::initialize(col, row, diameter);
        _properties.isIced = false;
        _properties.isCaged = false;
        _properties.setIsMovable(true);
    }
};

}  // namespace zintaro::gameplay::board::tiles
