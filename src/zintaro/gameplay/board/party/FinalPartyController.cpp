/*
 * Spends the moves left after a win on party bombs, one per step. Starting makes the first step at
 * once, and each step sets the wait that updateLogic counts down to the next. A negative wait
 * means idle, which is also how the end of the party and destroy stop the countdown.
 */
#include "zintaro/gameplay/board/party/FinalPartyController.h"

#include <algorithm>

#include "zintaro/game/settings/DataAccessor.h"
#include "zintaro/gameplay/board/Board.h"
#include "zintaro/gameplay/board/events/GameEvent.h"
#include "zintaro/gameplay/board/moves/MovesCounter.h"
#include "zintaro/gameplay/board/powerups/PowerupType.h"
#include "zintaro/gameplay/board/tiles/Tile.h"
#include "zintaro/gameplay/board/utils/BoardHelper.h"
#include "zintaro/gameplay/core/IEffectsManager.h"
#include "zintaro/utils/GameRandom.h"

namespace zintaro::gameplay::board::party {

using events::GameEvent;
using tiles::Tile;

void FinalPartyController::startPostGameParty() {
    dispatchEventWith(GameEvent::LEVEL_COMPLETE_PARTY_STARTED);
    _numPostGamePartyBombTilesConverted = 0;
    makePartyMove();
}

// The wait is in milliseconds, and so must dt be. One call makes at most one move, and any
// overshoot is dropped.
void FinalPartyController::updateLogic(double dt) {
    if (_timeUntilMakeNextPartyMove < 0) return;
    _timeUntilMakeNextPartyMove -= dt;
    if (_timeUntilMakeNextPartyMove <= 0) makePartyMove();
}

void FinalPartyController::makePartyMove() {
    if (!_board) return;
    auto& moves = _board->movesCounter();
    if (moves.movesLeft() > 0 && !_board->grid().tiles().empty()) {
        moves.decrementMoves();
        makeRandomTileIntoPartyBomb();
        // Waits run 500, 400, 300, then 250 ms for the fourth bomb and every later one.
        const size_t slot = size_t(std::min(3, _numPostGamePartyBombTilesConverted));
        _timeUntilMakeNextPartyMove = POST_GAME_PARTY_MOVE_DELAYS[slot] * 1000;
        _numPostGamePartyBombTilesConverted += 1;
    } else {
        // A board without any tile has nothing to turn into a bomb: the party ends.
        _timeUntilMakeNextPartyMove = -1;
        dispatchEventWith(GameEvent::LEVEL_COMPLETE_PARTY_ENDED);
    }
}

void FinalPartyController::makeRandomTileIntoPartyBomb() {
    const auto& list = _board->grid().tiles();
    auto& random = zintaro::utils::GameRandom::rules();
    Tile* chosen = nullptr;
    // Draws until a suitable tile turns up. After 20 misses the last tile drawn is used anyway, so
    // a bomb is still placed; the caller has made sure the list is not empty.
    for (int32_t i = 0; i < PARTY_TILE_DRAWS; ++i) {
        Tile* t = list[size_t(random.next01() * double(list.size()))].get();
        chosen = t;
        if (t->properties().isMatchable() && !t->isQueuedToTakeDamage() && !t->isPowerup() && !t->isInMovingState()) break;
    }
    int32_t flight = 0;
    auto* effects = game::settings::DataAccessor::instance().effectsManager().as<gameplay::core::IEffectsManager>();
    if (effects) flight = effects->createPartyBombEffect(BOMB_START_X, BOMB_START_Y, chosen->col(), chosen->row());
    chosen->setPowerupTypeBit(powerups::PowerupType::PartyBomb);
    // The activation waits for the bomb's flight, converted from milliseconds: 600 becomes 0.6.
    // Without an effects manager the delay is 0.
    chosen->delayedActivation(double(flight) / 1000, utils::BoardHelper::ACTIVATION_SOURCE_PARTY_BOMB);
}

void FinalPartyController::destroy() {
    _board = nullptr;
    _soundManager = nullptr;
    _timeUntilMakeNextPartyMove = -1;
}

}  // namespace zintaro::gameplay::board::party
