#pragma once
#include <cstdint>

#include "platform/events/EventDispatcher.h"

namespace zintaro::gameplay::board {
class Board;
}
namespace zintaro::gameplay::board::tiles {
class Tile;
}

namespace zintaro::gameplay::board::reshuffle {

// Keeps the board playable: when no group of two and no full meter is left
// it swaps the matchable tiles at random and checks again, up to eleven
// reshuffles in a row; then it reports NO_POSSIBLE_MOVES. Each reshuffle is
// announced with RESHUFFLE_STARTED once the nested checks have returned.
class Reshuffler : public platform::events::EventDispatcher {
public:
    static constexpr int32_t MAX_CHECKS_IN_A_ROW = 10;
    static constexpr int32_t MAX_PARTNER_DRAWS = 31;

    void initialize(Board* board) {
        _board = board;
        _checkCount = 0;
    }
    void reshuffle();
    void dispose() { _board = nullptr; }

private:
    void check();
    void shuffleTiles();
    void swap(tiles::Tile* a, tiles::Tile* b);

    int32_t _checkCount = 0;
    Board* _board = nullptr;
};

}  // namespace zintaro::gameplay::board::reshuffle
