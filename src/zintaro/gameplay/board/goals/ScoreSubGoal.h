/*
 * Compares the score kept by the statistics with the level's required score, using the base class
 * rule that value() must be at least targetValue().
 */
#pragma once
#include <cmath>

#include "zintaro/game/settings/levels/GoalData.h"
#include "zintaro/gameplay/board/goals/BoardStats.h"
#include "zintaro/gameplay/board/goals/SubGoal.h"

namespace zintaro::gameplay::board::goals {

// Reach the level's required score.
class ScoreSubGoal : public SubGoal {
public:
    using SubGoal::SubGoal;
    double value() const override { return _stats ? double(_stats->score()) : 0; }
    // The fraction is dropped, so a requirement of 1500.7 is met at 1500.
    double targetValue() const override { return _goalData ? std::trunc(_goalData->scoreRequired()) : 0; }
    std::string type() const override { return "score"; }
    std::string payloadString() const override { return "scoreRequired"; }
    std::string failDescription() const override { return "The required score was not reached"; }
};

}  // namespace zintaro::gameplay::board::goals
