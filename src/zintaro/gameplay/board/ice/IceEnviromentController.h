#pragma once
#include <vector>

namespace zintaro::gameplay::board {
class Board;
}
namespace zintaro::gameplay::board::grid {
class GridCell;
}

namespace zintaro::gameplay::board::ice {

// Keeps the ice spreader list: cells holding an ice seed or an iced tile, in
// the order registered, each at most once.
class IceEnviromentController {
public:
    explicit IceEnviromentController(Board* board) : _board(board) {}
    void addEffectedCell(grid::GridCell* cell);
    void removeEffectedCell(grid::GridCell* cell);
    const std::vector<grid::GridCell*>& infectiousIceGridSpaces() const { return _infectiousIceGridSpaces; }
    void dispose();

private:
    Board* _board;
    bool _preventNextSpread = false;
    int _iceSpreadAttemptCount = 0;
    std::vector<grid::GridCell*> _infectiousIceGridSpaces;
};

}  // namespace zintaro::gameplay::board::ice
