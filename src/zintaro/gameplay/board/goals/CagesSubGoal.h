/*
 * Supplies the caged-tile count and the texts for the cages subgoal, taking the number from the
 * latest BoardStats recount.
 */
#pragma once
#include "zintaro/gameplay/board/goals/BoardStats.h"
#include "zintaro/gameplay/board/goals/SubGoal.h"

namespace zintaro::gameplay::board::goals {

// Clear every one: the caged tiles.
class CagesSubGoal : public ClearAllSubGoal {
public:
    using ClearAllSubGoal::ClearAllSubGoal;
    // Counts tiles, one for each caged tile whatever its strength; without stats it gives 0.
    double value() const override { return _stats ? double(_stats->numCages()) : 0; }
    std::string type() const override { return "cages"; }
    std::string payloadString() const override { return "cagesLeft"; }
    std::string IconPath() const override { return "tileCage"; }
    std::string failDescription() const override { return "Not all cages were opened"; }
};

}  // namespace zintaro::gameplay::board::goals
