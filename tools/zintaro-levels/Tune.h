#pragma once
// The design tool: a move limit for a target win rate, and star thresholds
// from the winning scores at that limit.
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "LevelKit.h"
#include "zintaro-boardsim/Player.h"

namespace levels {

struct TuneResult {
    int level = 0;
    double target = 0;
    unsigned long long firstSeed = 0;
    int seeds = 0;
    bool limited = true;  // false for a level without a move limit: only its stars are tuned
    // Win rate by move limit, from 1 to the longest limit tried.
    std::vector<std::pair<int, double>> curve;
    int moves = 0;
    double winRate = 0;  // at `moves`
    bool reached = false;
    int thresholds[3] = {0, 0, 0};
    double lowestWinningScore = 0;
};

// The default target of a level: comfortably above its band's floor.
double defaultTarget(LevelKind kind);

// Plays the level on seeds firstSeed to firstSeed + seeds - 1.
TuneResult tune(const LevelFileView& file, int number, double target, unsigned long long firstSeed, int seeds,
                boardsim::Player::Strategy strategy, int jobs);

// The level element's text with another move limit, parsed by the game's reader.
LevelParams withMoveLimit(const pugi::xml_node& level, int moves);

// Star thresholds from winning scores: ST_1 at or below the lowest (the score
// goal itself when there is one), ST_2 and ST_3 near the median and the
// upper winning scores, rounded, strictly increasing.
void starThresholds(std::vector<double> winningScores, double scoreRequired, int out[3]);

std::string toXml(const TuneResult& result);
nlohmann::json toJson(const TuneResult& result);

}  // namespace levels
