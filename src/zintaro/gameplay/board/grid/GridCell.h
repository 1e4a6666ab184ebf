#pragma once
#include "zintaro/gameplay/board/base/BaseObject.h"

namespace zintaro::gameplay::board::tiles {
class Tile;
class BaseHangTile;
}  // namespace zintaro::gameplay::board::tiles

namespace zintaro::gameplay::board::grid {

class BaseCellEnviroment;

// One cell of the grid; its column and row never change. The references are
// not owning: the grid's lists own tiles, hanging objects and environments.
class GridCell : public base::BaseObject {
public:
    GridCell(int32_t col, int32_t row, bool playable = true) : isPlayableSpace(playable) {
        _col = col;
        _row = row;
    }
    tiles::Tile* tile = nullptr;
    tiles::BaseHangTile* hangTile = nullptr;
    bool isPlayableSpace = true;

    BaseCellEnviroment* enviroment() const { return _enviroment; }
    void setEnviroment(BaseCellEnviroment* e);
    void destroy() {
        tile = nullptr;
        hangTile = nullptr;
        _enviroment = nullptr;
    }

private:
    BaseCellEnviroment* _enviroment = nullptr;
};

}  // namespace zintaro::gameplay::board::grid
