#pragma once
// The tutorial as the simulator and the level tools play it: the game's
// controller, which decides which instruction is due, a probe that watches it,
// and a host that does what a player does with each instruction on screen and
// holds back the taps the instruction's overlay would take.
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "zintaro/gameplay/core/IFueController.h"

namespace zintaro::gameplay::view::fue {
struct FueInstructionRow;
}

namespace boardsim {

class BoardSim;
class Player;

// Whether the level of this displayed number (counted from 1) has instructions.
bool hasTutorial(int levelNumber);

// The tutorial controller for the level of this displayed number: the game's
// own controller, which reads the level from the global game data (set here
// first). Without a board view its level-6 rules read the board the host gives it.
std::unique_ptr<zintaro::gameplay::core::IFueController> makeTutorialController(int levelNumber);

// Wraps the controller the board talks to: forwards every call, counts the
// move ends, and relays the controller's tutorial events as its own, so the
// host works the same over any controller.
class TutorialProbe : public zintaro::gameplay::core::IFueController {
public:
    explicit TutorialProbe(std::unique_ptr<zintaro::gameplay::core::IFueController> inner);
    ~TutorialProbe() override;

    void levelStarted() override { _inner->levelStarted(); }
    bool allowUsePowerUp() override { return _inner->allowUsePowerUp(); }
    void moveExecuted() override;
    void moveEnded() override;
    void powerupBarFilled() override;

    zintaro::gameplay::core::IFueController* inner() const { return _inner.get(); }
    int movesExecuted() const { return _movesExecuted; }
    int movesEnded() const { return _movesEnded; }
    int barsFilled() const { return _barsFilled; }
    // Moves executed when a meter first filled; -1 before.
    int movesAtFirstFill() const { return _movesAtFirstFill; }

private:
    std::unique_ptr<zintaro::gameplay::core::IFueController> _inner;
    int _movesExecuted = 0;
    int _movesEnded = 0;
    int _barsFilled = 0;
    int _movesAtFirstFill = -1;
};

// Makes every board created in its scope get the game's controller for the
// level, wrapped in a probe.
class TutorialScope {
public:
    explicit TutorialScope(int levelNumber);
    ~TutorialScope();
    TutorialScope(const TutorialScope&) = delete;
    TutorialScope& operator=(const TutorialScope&) = delete;
};

// The tutorial's checks of one game (what its instructions point at).
struct TutorialChecks {
    // Level 1: (3, 3) starts in a yellow group of two or more; after the first
    // move (0, 0) is in one; the meter fills after two moves or more and the
    // level ends where instruction 9 comes.
    std::optional<bool> firstGroup, secondGroup, meterAfterTwoMoves, endedByTutorial;
    // Level 6: instruction 11 comes, at the first move end from the 9th on
    // with at least 4 masks left and a column powerup in the first or last
    // column or a row powerup in the first or last row.
    std::optional<bool> ninthMove;
    // The instruction ids in the order they came.
    std::vector<int> shown;
};

// Plays the instructions on screen the way a player does, as the game's
// overlay lets them (each instruction's rules are the game's own table): a tap
// on the narrator closes the instructions that close on a tap (done before the
// player's next tap on the board; the next one due is asked for at once); an
// executed move closes those that close on a move; while one is up, only the
// tiles it lifts above its overlay take taps, and a tap elsewhere is refused
// (an instruction that waits for a move on what it lifts, with nothing
// playable lifted, closes on a tap instead); instruction 9 leads to the next
// level, which ends this one as the tutorial view does. It notes "fue.shown"
// {id} and "fue.closed" {id, how: "tap", "move" or "controller"} among the
// player's events. Made after the player and before the level is built, it
// serves the player's taps until it goes.
class TutorialHost {
public:
    TutorialHost(BoardSim& sim, Player& player, int levelNumber);
    ~TutorialHost();
    TutorialHost(const TutorialHost&) = delete;
    TutorialHost& operator=(const TutorialHost&) = delete;

    // The level is built and the goal banner (or the first level's fade-in) is gone.
    void levelStarted();
    // Before the player's next tap: the tap an instruction up asks for (on what it lifts), or none.
    std::optional<std::pair<int, int>> requiredTap();
    // Before a tap on the cell: whether it reaches the board (false as well when the level has ended).
    bool takesTap(int col, int row);
    bool endedLevel() const { return _ended; }
    const TutorialChecks& checks() const { return _checks; }

private:
    void onShow(int id);
    void closeCurrent(const char* how);
    // Closes what a tap on the narrator closes and runs the next-level step; false once the level has ended.
    bool closeForTheNextTap();
    std::optional<std::pair<int, int>> playableCellOfGroupAt(int col, int row);
    bool inYellowGroup(int col, int row);
    int yellowSlot() const;

    BoardSim& _sim;
    Player& _player;
    int _level;
    TutorialProbe* _probe = nullptr;
    int _current = -1;
    const zintaro::gameplay::view::fue::FueInstructionRow* _row = nullptr;
    // The cells of the tiles the instruction up lifted above its overlay.
    std::vector<std::pair<int, int>> _lifted;
    bool _tapCloses = false;
    bool _closePending = false;
    bool _nextLevelPending = false;
    bool _ended = false;
    TutorialChecks _checks;
};

}  // namespace boardsim
