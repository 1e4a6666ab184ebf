/*
 * Turns tutorial progress into instruction events. Each notification from the game first raises
 * its counter, and the ones that can make an instruction due then ask for the due id, which
 * depends on the level, the counters and the current step. An id not shown before is dispatched,
 * then recorded, and the step moves on by one. Levels 6 and 7 also change state while being asked,
 * so asking is not a plain read.
 */
#include "zintaro/gameplay/board/fue/FueController.h"

#include <algorithm>

#include "zintaro/game/settings/DataAccessor.h"
#include "zintaro/gameplay/board/Board.h"
#include "zintaro/gameplay/board/events/FueEvent.h"
#include "zintaro/gameplay/board/grid/Grid.h"
#include "zintaro/gameplay/board/tiles/Tile.h"
#include "zintaro/gameplay/view/board/BoardView.h"
#include "zintaro/gameplay/view/fue/FueInstructionsId.h"

namespace zintaro::gameplay::board::fue {

using events::FueEvent;
using Id = view::fue::FueInstructionsId;

bool FueController::hasInstructions(int levelNumber) {
    return std::find(LEVELS_WITH_INSTRUCTIONS.begin(), LEVELS_WITH_INSTRUCTIONS.end(), levelNumber) !=
           LEVELS_WITH_INSTRUCTIONS.end();
}

bool FueController::wasShown(int32_t id) const {
    return std::find(_activatedInstructions.begin(), _activatedInstructions.end(), id) != _activatedInstructions.end();
}

// Powerups are held back only between the wait-for-fill instruction having been shown and the
// second filled meter: with that id recorded, 0 or 1 filled gives false and 2 gives true. On
// levels that never show that id the answer is true.
bool FueController::allowUsePowerUp() { return !(wasShown(Id::FUE_LEVEL_7_WAIT_FILL) && _powerupBarsFilled < 2); }

// Only counts and announces; the check for a due instruction waits until moveEnded or
// powerupBarFilled.
void FueController::moveExecuted() {
    ++_movesExecuted;
    FueEvent event(FueEvent::MOVE_EXECUTED);
    dispatchEvent(event);
}

void FueController::moveEnded() {
    ++_movesEnded;
    tryShowActualInstruction();
}

void FueController::powerupBarFilled() {
    ++_powerupBarsFilled;
    tryShowActualInstruction();
}

void FueController::tryShowActualInstruction() {
    const int32_t id = dueInstruction();
    // A due id stays due on later calls, so this test is what keeps it from being dispatched again
    // and keeps the step from advancing.
    if (id == -1 || wasShown(id)) return;
    FueEvent event(FueEvent::SHOW_FUE_INSTRUCTION, false, id);
    dispatchEvent(event);
    // The board frees this controller only after the call is over, even when
    // the instruction shown ended the level.
    _activatedInstructions.push_back(id);
    ++_currentFueStep;
}

int32_t FueController::dueInstruction() {
    // The stored level index starts at 0, so index 5 is level 6 in the cases below.
    const int level = game::settings::DataAccessor::instance().currentLevel() + 1;
    switch (level) {
        case 1:
            if (_movesExecuted == 0) return Id::FUE_LEVEL_1;
            if (_movesExecuted == 1) return Id::FUE_LEVEL_1_POWERUP;
            // Needs exactly one filled meter: after two executed moves, 0 or 2 filled gives no
            // instruction.
            if (_movesExecuted > 1 && _powerupBarsFilled == 1) return Id::FUE_LEVEL_1_POWERUP_FILLED;
            return -1;
        // Showing the first instruction raises the step to 1, so the next call yields the goal
        // instruction; after that the already-shown test silences both.
        case 2: return _currentFueStep == 0 ? Id::FUE_LEVEL_2 : Id::FUE_LEVEL_2_GOAL;
        case 3: return Id::FUE_LEVEL_3;
        case 6: return dueOnLevel6();
        case 7: return dueOnLevel7();
        case 14: return Id::FUE_LEVEL_14;
        case 33: return Id::FUE_LEVEL_33;
        default: return -1;
    }
}

bool FueController::edgePowerupOnBoard() const {
    // The view, when set, takes precedence over the plain board, as in dueOnLevel6.
    if (boardView) return boardView->FUE_arePotentialPowerupTilesAbleToClearDistantBaddies();
    if (!board) return false;
    const auto& tiles = board->grid().tiles();
    return std::any_of(tiles.begin(), tiles.end(),
                       [this](const auto& t) { return view::board::BoardView::isEdgePowerup(*board, *t); });
}

int32_t FueController::dueOnLevel6() {
    Board* played = boardView ? boardView->board() : board;
    const int masks = played ? played->boardStats().numBaddies() : 0;
    switch (_currentFueStep) {
        case 0:
            // Opens only after at least 9 ended moves with at least 4 masks left; the board scan
            // comes last, so it runs only when both counts pass.
            return _movesEnded >= 9 && masks >= 4 && edgePowerupOnBoard() ? Id::FUE_LEVEL_6_TRY_POWERUP : -1;
        case 1: return Id::FUE_LEVEL_6_USE_POWERUP;
        // Without a board the mask count reads 0, which would pass the limit of 2, hence the test
        // on played.
        case 2: return played && masks <= 2 ? Id::FUE_LEVEL_6_TWO_MASKS_LEFT : -1;
        case 3:
            if (boardView) boardView->returnAllTilesToTileLayer();
            // No id is returned here, so tryShowActualInstruction won't advance the step; setting
            // it to 4 by hand makes the tile return happen once.
            _currentFueStep = 4;
            return -1;
        default: return -1;
    }
}

int32_t FueController::dueOnLevel7() {
    if (_currentFueStep == 0) return Id::FUE_LEVEL_7;
    // The flag is set before dispatching, so the close request goes out once even if a listener
    // leads back here.
    if (_powerupBarsFilled >= 2 && !_instructionClosed) {
        _instructionClosed = true;
        FueEvent event(FueEvent::CLOSE_CURRENT_INSTRUCTION);
        dispatchEvent(event);
    }
    // Also returned after the close request; the already-shown test in the caller drops it if it
    // was shown before.
    return Id::FUE_LEVEL_7_WAIT_FILL;
}

}  // namespace zintaro::gameplay::board::fue
