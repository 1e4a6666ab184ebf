/*
 * Supplies the mask count and the texts for the masks subgoal, reading the count live from
 * BoardStats, so it changes only when the stats are recounted.
 */
#pragma once
#include "zintaro/gameplay/board/goals/BoardStats.h"
#include "zintaro/gameplay/board/goals/SubGoal.h"

namespace zintaro::gameplay::board::goals {

// Clear every one: the masks.
class BaddiesSubGoal : public ClearAllSubGoal {
public:
    using ClearAllSubGoal::ClearAllSubGoal;
    double value() const override { return _stats ? double(_stats->numBaddies()) : 0; }
    // Goal uses this text as the end-game payload key.
    std::string type() const override { return "baddies"; }
    std::string payloadString() const override { return "baddiesLeft"; }
    std::string IconPath() const override { return "baddieTile1"; }
    std::string failDescription() const override { return "Not all masks were broken"; }
};

}  // namespace zintaro::gameplay::board::goals
