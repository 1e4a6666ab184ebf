#pragma once
#include "zintaro/gameplay/board/tiles/BaseTile.h"

namespace zintaro::gameplay::board::tiles {

// An object that hangs under a cell.
class BaseHangTile : public BaseTile {
public:
    virtual void delayedDamage(double delay) { (void)delay; }
};

}  // namespace zintaro::gameplay::board::tiles
