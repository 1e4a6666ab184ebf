#pragma once
#include <cstdint>

#include "platform/events/EventDispatcher.h"

namespace zintaro::game::settings::levels {
class MovesData;
}

namespace zintaro::gameplay::board::moves {

// Moves left and made in one level. A level whose limit is 0 or less has an
// inactive counter: it is never lost for want of moves.
class MovesCounter : public platform::events::EventDispatcher {
public:
    void initialize(const game::settings::levels::MovesData& movesData);
    void makeMove();
    void decrementMoves();
    void incrementMovesBy(int32_t n);

    int32_t movesLeft() const { return _movesLeft; }
    int32_t numMovesMade() const { return _numMovesMade; }
    bool isMovesCounterActive() const { return _isMovesCounterActive; }
    int32_t movesTotal() const { return _movesTotal; }

private:
    int32_t _movesLeft = 0;
    bool _isMovesCounterActive = false;
    int32_t _movesTotal = 0;
    int32_t _numMovesMade = 0;
};

}  // namespace zintaro::gameplay::board::moves
