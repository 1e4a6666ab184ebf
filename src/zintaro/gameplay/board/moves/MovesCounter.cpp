/*
 * Tracks the moves left and made in a level and announces changes by event. A spent move goes
 * through makeMove; decrementMoves alone lowers the moves left without counting a move as made.
 */
#include "zintaro/gameplay/board/moves/MovesCounter.h"

#include "zintaro/game/settings/levels/MovesData.h"
#include "zintaro/gameplay/board/events/GameEvent.h"

namespace zintaro::gameplay::board::moves {

using events::GameEvent;

void MovesCounter::initialize(const game::settings::levels::MovesData& movesData) {
    _movesTotal = movesData.movesAllowed();
    _movesLeft = _movesTotal;
    _isMovesCounterActive = _movesLeft > 0;
    _numMovesMade = 0;
}

void MovesCounter::makeMove() {
    decrementMoves();
    // Raised after the change event has been dispatched, but before the out-of-moves event.
    _numMovesMade += 1;
    if (_movesLeft <= 0) dispatchEventWith(GameEvent::PLAYER_OUT_OF_MOVES);
}

void MovesCounter::decrementMoves() {
    _movesLeft -= 1;
    dispatchEventWith(GameEvent::NUM_MOVES_MADE_CHANGED);
}

void MovesCounter::incrementMovesBy(int32_t n) {
    _movesLeft += n;
    dispatchEventWith(GameEvent::NUM_MOVES_MADE_CHANGED);
}

}  // namespace zintaro::gameplay::board::moves
