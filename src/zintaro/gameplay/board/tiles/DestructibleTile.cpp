/*
 * Makes a tile an uncoloured, fixed obstacle; the flags are set after Tile::initialize so that
 * they have the last word.
 */
#include "zintaro/gameplay/board/tiles/DestructibleTile.h"

namespace zintaro::gameplay::board::tiles {

void DestructibleTile::initialize(int32_t col, int32_t row, double diameter) {
    Tile::initialize(col, row, diameter);
    _properties.isDestructible = true;
    _properties.setIsMatchable(false);
    _properties.setIsMovable(false);
    _properties.colorID = -1;
}

}  // namespace zintaro::gameplay::board::tiles
