#pragma once
// Rating: every level played by autoplay over many seeds, with the game's
// tutorial, and each level's figures held against its band.
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "LevelKit.h"
#include "zintaro-boardsim/Player.h"
#include "zintaro-boardsim/Tutorial.h"

namespace levels {

using boardsim::TutorialChecks;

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
// The seeds of each use, apart so that a level is never rated on the seeds it
// was tuned on: tune plays from seed 0, rate from 10000, CI's short run from 20000.
constexpr unsigned long long TUNING_FIRST_SEED = 0;
constexpr unsigned long long RATING_FIRST_SEED = 10000;
// A game that ends "no possible moves" with moves left ends the level early
// (the player cannot buy moves); a level may end so in at most this share of its games.
constexpr double DEAD_END_SHARE = 0.02;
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
double median(std::vector<double> values);
// Seeds first, first + 1, ..., count of them.
std::vector<unsigned long long> seedRange(unsigned long long first, int count);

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
    // Games ended "no possible moves" with moves left.
    int deadEnds = 0;
    double deadEndRate() const { return games ? double(deadEnds) / games : 0; }
    // The lowest score of a won game (0 without a win) and the level's first star.
    double lowestWinningScore = 0;
    int firstStar = 0;
    // The weak strategy's games of the level (none when it was not played).
    int weakGames = 0;
    int weakWins = 0;
    double weakWinRate() const { return weakGames ? double(weakWins) / weakGames : 0; }
    int faults = 0;
    std::string firstFault;
    std::map<std::string, CheckTally> checks;
    // Why the level falls below its floor: its win rate, a win without a star,
    // a game that could not go on, a tutorial check. CI's short run holds these.
    std::vector<std::string> outOfBand;
    // Why it leaves a band of the campaign (the ramp, relief, teaching, dead
    // ends, the weak player); judged only where the rated levels cover the band.
    std::vector<std::string> campaign;
    bool aboveFloor() const { return outOfBand.empty(); }
    bool inBand() const { return outOfBand.empty() && campaign.empty(); }
};

struct ZoneRating {
    int zone = 0;
    int firstLevel = 0, lastLevel = 0;
    int levels = 0;
    double medianWinRate = 0;
    // Every level of the zone was rated: the bands that need the zone's median judge it.
    bool whole = false;
    double weakMedianWinRate = 0;
};

// A band of the whole campaign, as the rating judged it.
struct Band {
    Band() = default;
    Band(std::string name_, std::string rule_) : name(std::move(name_)), rule(std::move(rule_)) {}
    std::string name;
    std::string rule;
    bool judged = false;  // the rated levels cover what the band needs
    // What leaves the band: the level (0 for the campaign as a whole) and why.
    std::vector<std::pair<int, std::string>> faults;
    bool holds() const { return faults.empty(); }
};

struct Rating {
    std::string file;
    unsigned long long firstSeed = 0;
    int seeds = 0;
    std::string strategy;
    std::string weakStrategy;  // empty when no weak player was rated
    std::vector<LevelRating> levels;
    std::vector<ZoneRating> zones;
    // The median win rate falls from each zone to the next (only when every zone was rated).
    std::optional<bool> zonesFalling;
    // The campaign's bands (Campaign.h); their level faults are in the levels' `campaign` too.
    std::vector<Band> bands;
    // The lint's other errors at the rated levels (and the file's own when every level was rated).
    std::vector<std::string> lintErrors;
    // Every level above its floor: what CI's short run holds.
    bool allAboveFloors() const;
    // That, and every band of the campaign.
    bool allInBand() const;
    const LevelRating* level(int number) const;
};

struct RatedGames {
    unsigned long long firstSeed = 0;
    int seeds = 0;
    std::string strategy;
    std::vector<GameResult> games;
    std::string weakStrategy;  // empty: no weak player
    std::vector<GameResult> weakGames;
};

// The figures of every level, the zones and the campaign's bands.
Rating rate(const LevelFileView& file, const std::vector<int>& numbers, const RatedGames& played);

nlohmann::json toJson(const Rating& rating);
void printRating(const Rating& rating, std::ostream& out);

}  // namespace levels
