#pragma once
#include <cstdint>

#include "platform/events/EventDispatcher.h"

namespace zintaro::gameplay::board {
class Board;
}
namespace zintaro::gameplay::board::tiles {
class Tile;
}

namespace zintaro::gameplay::board::collapse {

// Keeps the board full: pulls the nearest movable tile above into every
// vacated cell or spawns a new one above the board, keeps moved tiles falling,
// slides tiles diagonally off ledges once everything is still, and announces
// MOVEMENT_STEP_COMPLETED on itself when a settle pass moves nothing.
class CollapseMechanics : public platform::events::EventDispatcher {
public:
    explicit CollapseMechanics(Board* board) : _board(board) {}

    void updateLogic(double dt);
    void onTileRemoved(int32_t col, int32_t row);
    void moveTileAcrossAndDownTo(tiles::Tile* tile, int32_t col, int32_t row);
    bool isMoveOver() const { return _isMoveOver; }
    // An activation queued hits: the board is in a move from now on, not only
    // from the next tick's rest check (the check's timing is unchanged).
    void moveStarted() { _isMoveOver = false; }
    void dispose() { _board = nullptr; }

private:
    void settle();
    void movementStep();
    bool trySlide(tiles::Tile* tile, int32_t direction);
    void spawnInto(int32_t col, int32_t row);

    Board* _board;
    bool _isMoveOver = true;
};

}  // namespace zintaro::gameplay::board::collapse
