/*
 * Marks the tile as a baddie, then lets DestructibleTile make it an uncoloured obstacle that
 * cannot be matched or moved.
 */
#pragma once
#include "zintaro/gameplay/board/tiles/DestructibleTile.h"

namespace zintaro::gameplay::board::tiles {

// A mask.
class BaddieTile : public DestructibleTile {
public:
    void initialize(int32_t col, int32_t row, double diameter) override {
        _properties.isBaddie = true;
        DestructibleTile::initialize(col, row, diameter);
    }
};

}  // namespace zintaro::gameplay::board::tiles
