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
// the order registered, each at most once. At the end of each move, unless ice
// was removed during it, one movable, uncaged neighbour of a random spreader
// freezes (at most 102 draws).
class IceEnviromentController {
public:
    static constexpr int MAX_FAILED_DRAWS = 100;

    explicit IceEnviromentController(Board* board) : _board(board) {}
    void addEffectedCell(grid::GridCell* cell);
    void removeEffectedCell(grid::GridCell* cell);
    const std::vector<grid::GridCell*>& infectiousIceGridSpaces() const { return _infectiousIceGridSpaces; }
    // The next end of move does not spread.
    void preventSpeadIce() { _preventNextSpread = false; }
    void trySpreadIce();
    void dispose();

private:
    void spread();

    Board* _board;
    bool _preventNextSpread = false;
    int _iceSpreadAttemptCount = 0;
    std::vector<grid::GridCell*> _infectiousIceGridSpaces;
};

}  // namespace zintaro::gameplay::board::ice
