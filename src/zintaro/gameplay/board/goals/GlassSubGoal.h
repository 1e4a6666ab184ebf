/*
 * Supplies the remaining glass strength and the texts for the glass subgoal, as of the latest
 * BoardStats recount.
 */
#pragma once
#include "zintaro/gameplay/board/goals/BoardStats.h"
#include "zintaro/gameplay/board/goals/SubGoal.h"

namespace zintaro::gameplay::board::goals {

// Clear every one: the glass strength under the cells.
class GlassSubGoal : public ClearAllSubGoal {
public:
    using ClearAllSubGoal::ClearAllSubGoal;
    // A sum of strengths, so two pieces of strength 2 give 4, not 2.
    double value() const override { return _stats ? double(_stats->numGlass()) : 0; }
    std::string type() const override { return "glass"; }
    std::string payloadString() const override { return "glassLeft"; }
    std::string IconPath() const override { return "glassSpace1"; }
    std::string failDescription() const override { return "Not all ancient symbols were cleared"; }
};

}  // namespace zintaro::gameplay::board::goals
