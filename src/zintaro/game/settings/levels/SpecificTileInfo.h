#pragma once
#include <cstdint>

namespace zintaro::game::settings::levels {

// One explicitly placed tile of a level.
struct SpecificTileInfo {
    int32_t col = 0;
    int32_t row = 0;
    int32_t tileColorID = 0;
    int32_t tileSize = 0;
    bool isBaddie = false;
    bool isDivisible = false;
    bool isIced = false;
    bool isMovable = true;
    bool isVertical = false;
};

}  // namespace zintaro::game::settings::levels
