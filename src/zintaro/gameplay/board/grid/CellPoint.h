#pragma once
#include <cstdint>

namespace zintaro::gameplay::board::grid {

// A cell address or a step between cells: x is the column, y the row.
struct CellPoint {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const CellPoint&) const = default;
};

}  // namespace zintaro::gameplay::board::grid
