#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/data/Value.h"

namespace zintaro::gameplay::board::tiles {
class Tile;
}

namespace boardsim {

class BoardSim;
class TutorialHost;

// Plays a level the way the game panel and the level-end screens would: taps
// once the board is at rest, lets the level-complete title finish at once,
// closes the no-moves message at once (the level then ends), and notes the
// moves, a per-tick trace and the level's result. It is made before the level
// is built, so it hears every event of the construction too (a level built
// without a possible move ends through the same message).
class Player {
public:
    // Largest: the biggest group or blast. First: the first candidate in column
    // order. Random: any candidate. Goal: what a player after the level's goal
    // taps: the group or blast that does most for the unmet subgoals (masks,
    // glass, cages, immovable tiles, gems hit; powerups of a required
    // combination fired, other powerups held back meanwhile; without a score
    // to reach, a powerup that does nothing for the goal is kept), the biggest on a tie.
    enum class Strategy { Largest, First, Random, Goal };
    // The strategy of a command-line name ("largest", "first", "random", "goal").
    static std::optional<Strategy> strategyNamed(const std::string& name);
    // The reason given when autoplay stops a level that would never end (no limit, no goal).
    static constexpr const char* STOPPED_REASON = "STOPPED_AT_AUTOPLAY_MOVE_CAP";

    // Throws std::logic_error when the simulator's board already holds a level.
    Player(BoardSim& sim, bool trace, unsigned long long seed = 0);
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // Ticks until the board is at rest and nothing of the level flow is pending; false when stuck.
    bool settle(int limit = 5000);
    // Taps a cell once settled and lists the move when the board took the tap;
    // false when the cell holds no tile, the tutorial's overlay took the tap
    // or the board refused it (a refused tap is no move).
    bool tap(int col, int row);
    // Plays to the level's end and returns the moves made. A level with a move
    // limit is played until it ends; only a level without one stops at the cap
    // (reason STOPPED_REASON). A refused tap is tried again once the board is
    // at rest. A board that never comes to rest, keeps refusing taps at rest,
    // or rests with moves left, no usable tap and no end is a fault of the
    // model: std::runtime_error naming the tick.
    int autoplay(Strategy strategy, int moveCap = 300);
    // The cell the strategy taps next, or none when the board offers no usable tap.
    std::optional<std::pair<int, int>> choose(Strategy strategy);

    bool finished() const { return _finished; }
    // Reshuffles so far (a reshuffle moves tiles without a collapse).
    int reshuffles() const { return _reshuffles; }
    // End-of-move passes so far.
    int passes() const { return _passes; }
    const std::string& reason() const { return _reason; }
    const platform::data::List& moves() const { return _moves; }
    const platform::data::List& events() const { return _events; }
    const std::vector<std::string>& traceLines() const { return _traceLines; }
    // {score, stars, reason, movesUsed}
    platform::data::Value finalReport() const;
    // Called after every settle (the board at rest); the fuzz run checks its invariants here.
    std::function<void()> onSettled;
    // The tutorial's instructions over the board (the host sets itself): they
    // may ask for the next autoplay tap and take taps off the board.
    void setTutorial(TutorialHost* host) { _tutorial = host; }
    // An event of the level's flow from outside the board (the tutorial's), listed and traced with the tick.
    void noteEvent(const std::string& type, platform::data::Value data);

private:
    void tickOnce();
    void record(const std::string& type, platform::data::Value data);
    void noteTick();
    int usableSize(zintaro::gameplay::board::tiles::Tile* t);
    // What a tap on the candidate does for the unmet subgoals (Goal strategy).
    double goalValue(const std::vector<zintaro::gameplay::board::tiles::Tile*>& hit, uint32_t firedBits);

    BoardSim& _sim;
    TutorialHost* _tutorial = nullptr;
    bool _trace;
    std::mt19937_64 _choice;
    bool _finished = false;
    bool _titlePending = false;
    bool _noMovesPending = false;
    bool _levelCreated = false;
    std::string _reason;
    platform::data::List _moves;
    platform::data::List _events;
    std::vector<std::string> _traceLines;
    std::vector<std::string> _tickNotes;
    std::map<const void*, std::pair<int, int>> _cells;
    int _tick = 0;
    int _passes = 0;
    int _reshuffles = 0;
    int _powerupsOnBoard = 0;
};

}  // namespace boardsim
