#pragma once
// Rating: every level played by autoplay over many seeds, with the game's
// tutorial, and each level's figures held against its band.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "LevelKit.h"
#include "Tutorial.h"
#include "zintaro-boardsim/Player.h"

namespace levels {

// One game of one level on one seed.
struct GameResult {
    int level = 0;  // displayed number
    unsigned long long seed = 0;
    bool won = false;  // the goal met, or the first level ended by its tutorial
    int movesUsed = 0;
    // Moves made before the last tap: a won game is won under any move limit above it
    // (the winning tap may cost no move, but it needs a move left to be made at all).
    int movesBeforeLastTap = 0;
    double score = 0;
    int stars = 0;
    std::string reason;  // the board's end reason, "TUTORIAL_NEXT_LEVEL", or the autoplay cap
    std::string fault;   // a fault of the model or of the level (the game could not go on)
    TutorialChecks checks;
};

// Autoplay games stop here when a level has no move limit and nothing ends it.
constexpr int RATE_MOVE_CAP = 300;
// The reason of a game that the tutorial's next-level step ended.
constexpr const char* TUTORIAL_NEXT_LEVEL = "TUTORIAL_NEXT_LEVEL";

// Plays one game: the seam's tutorial controller, the goal banner closed at
// once, the instructions played as a player would, the strategy for the rest.
GameResult playGame(const LevelParams& level, int number, unsigned long long seed, boardsim::Player::Strategy strategy);

// Runs every (level, seed) game, split over `jobs` worker processes (the
// model's services are per process). Results come back in (level, seed) order.
std::vector<GameResult> playGames(const LevelFileView& file, const std::vector<int>& numbers,
                                  const std::vector<unsigned long long>& seeds, boardsim::Player::Strategy strategy, int jobs);
// The same with one level whose parameters differ from the file (the tuner's move limits).
std::vector<GameResult> playGames(const LevelParams& level, int number, const std::vector<unsigned long long>& seeds,
                                  boardsim::Player::Strategy strategy, int jobs);

double percentile(std::vector<double> values, double p);

struct CheckTally {
    int passed = 0;
    int total = 0;
    double rate() const { return total ? double(passed) / total : 0; }
};

// One level's figures over its games.
struct LevelRating {
    int level = 0;
    int zone = 0;
    LevelKind kind = LevelKind::Regular;
    std::string goal;
    int movesAllowed = 0;
    int games = 0;
    int wins = 0;
    double floor = 0;
    double winRate() const { return games ? double(wins) / games : 0; }
    double medianMovesUsed = 0;
    double medianMovesToWin = 0;
    double scoreP10 = 0, scoreP50 = 0, scoreP90 = 0;
    int stars[4] = {0, 0, 0, 0};  // of won games
    std::map<std::string, int> reasons;
    int faults = 0;
    std::string firstFault;
    std::map<std::string, CheckTally> checks;
    std::vector<std::string> outOfBand;  // why the level leaves its band; empty when it is in
    bool inBand() const { return outOfBand.empty(); }
};

struct ZoneRating {
    int zone = 0;
    int firstLevel = 0, lastLevel = 0;
    int levels = 0;
    double medianWinRate = 0;
};

struct Rating {
    std::string file;
    int seeds = 0;
    std::string strategy;
    std::vector<LevelRating> levels;
    std::vector<ZoneRating> zones;
    // The median win rate falls from each zone to the next (only when every zone was rated).
    std::optional<bool> zonesFalling;
    bool allInBand() const;
};

Rating rate(const LevelFileView& file, const std::vector<int>& numbers, const std::vector<GameResult>& games, int seeds,
            const std::string& strategy);

nlohmann::json toJson(const Rating& rating);
void printRating(const Rating& rating, std::ostream& out);
// The Markdown report: zones, the end flag and the hardcore levels, the first
// appearances, the tutorial checks and one row per level.
void writeReport(const LevelFileView& file, const Rating& rating, std::ostream& out);

}  // namespace levels
