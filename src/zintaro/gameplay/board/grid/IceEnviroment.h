#pragma once
#include "zintaro/gameplay/board/grid/BaseCellEnviroment.h"

namespace zintaro::gameplay::board::grid {

// An ice seed: holds no tile, stays for the whole level, makes its cell a spreader.
class IceEnviroment : public BaseCellEnviroment {
public:
    IceEnviroment(int32_t col, int32_t row, double diameter) {
        _col = col;
        _row = row;
        tileDiameter = diameter;
    }
};

}  // namespace zintaro::gameplay::board::grid
