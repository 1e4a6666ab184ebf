#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "zintaro/gameplay/core/IFueController.h"

namespace zintaro::gameplay::view::board {
class BoardView;
}

namespace zintaro::gameplay::board {
class Board;
}

namespace zintaro::gameplay::board::fue {

// Decides which tutorial instruction is due on the level being played (levels
// counted from 1: the current level index + 1) from the moves executed, the
// moves ended and the meters filled, and announces it with
// "showFueInstruction" {id} on itself. Each id shows at most once per level;
// -1 is none. On level 7 it asks once for the shown instruction to close, and
// holds powerups back until two meters have filled.
class FueController : public gameplay::core::IFueController {
public:
    // The levels (counted from 1) on which instructions come.
    static constexpr std::array<int, 7> LEVELS_WITH_INSTRUCTIONS{1, 2, 3, 6, 7, 14, 33};
    static bool hasInstructions(int levelNumber);

    FueController() = default;

    void levelStarted() override { tryShowActualInstruction(); }
    bool allowUsePowerUp() override;
    void moveExecuted() override;
    void moveEnded() override;
    void powerupBarFilled() override;
    void tryShowActualInstruction();

    // Set by the game panel; the level-6 rules read the board through it.
    view::board::BoardView* boardView = nullptr;
    // Where no board view exists (the board simulator), the level-6 rules read this board itself.
    Board* board = nullptr;

    // The id due now (with the level-6 and level-7 side effects), or -1.
    int32_t dueInstruction();

    const std::vector<int32_t>& activatedInstructions() const { return _activatedInstructions; }
    int movesExecuted() const { return _movesExecuted; }
    int movesEnded() const { return _movesEnded; }
    int powerupBarsFilled() const { return _powerupBarsFilled; }
    int currentFueStep() const { return _currentFueStep; }

private:
    int32_t dueOnLevel6();
    // A column powerup in the first or last column, or a row powerup in the first or last row.
    bool edgePowerupOnBoard() const;
    int32_t dueOnLevel7();
    bool wasShown(int32_t id) const;

    std::vector<int32_t> _activatedInstructions;
    int _movesExecuted = 0;
    int _movesEnded = 0;
    int _powerupBarsFilled = 0;
    int _currentFueStep = 0;
    bool _instructionClosed = false;
};

}  // namespace zintaro::gameplay::board::fue
