/*
 * Derives the board's pixel bounds, centre and scale from the column count, row count and tile
 * diameter, so these three must be set before the results are used.
 */
#pragma once
#include <cstdint>

namespace zintaro::gameplay::board::grid {

// The board geometry of one level, in design pixels.
class GridProperties {
public:
    static constexpr double TILE_GAP = 2;
    static constexpr double LEFT_GAP = 16;
    static constexpr double TOP_GAP = 112;

    int32_t cols = 1;
    int32_t rows = 1;
    double tileDiameter = 25;

    // Cut to whole pixels: 7 columns of 45.5 give 318, and the right edge and centre build on that
    // cut value.
    int32_t gridWidth() const { return int32_t(cols * tileDiameter); }
    int32_t gridHeight() const { return int32_t(rows * tileDiameter); }
    int32_t gridRightX() const { return int32_t(LEFT_GAP + gridWidth()); }
    int32_t gridBottomY() const { return int32_t(TOP_GAP + gridHeight()); }
    int32_t gridCenterX() const { return int32_t(LEFT_GAP + gridWidth() * 0.5); }
    int32_t gridCenterY() const { return int32_t(TOP_GAP + gridHeight() * 0.5); }
    // A diameter of 66 is scale 1; 33 gives 0.5.
    double gameScale() const { return tileDiameter / 66; }
};

}  // namespace zintaro::gameplay::board::grid
