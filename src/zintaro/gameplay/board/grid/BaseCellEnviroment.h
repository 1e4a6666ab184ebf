#pragma once
#include "zintaro/gameplay/board/base/BaseObject.h"

namespace zintaro::gameplay::board::grid {

// An object that occupies a cell as its environment rather than as a tile.
class BaseCellEnviroment : public base::BaseObject {
public:
    double tileDiameter = 0;
    virtual bool isPlayableSpace() const { return false; }
};

}  // namespace zintaro::gameplay::board::grid
