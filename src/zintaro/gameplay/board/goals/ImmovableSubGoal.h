/*
 * Feeds the clear-all rules with the statistics' count of immovable tiles, so the criterion is
 * done at 0 and its progress is measured against the count taken in begin().
 */
#pragma once
#include "zintaro/gameplay/board/goals/BoardStats.h"
#include "zintaro/gameplay/board/goals/SubGoal.h"

namespace zintaro::gameplay::board::goals {

// Clear every one: the tiles that cannot move, liana-covered ones included.
class ImmovableSubGoal : public ClearAllSubGoal {
public:
    using ClearAllSubGoal::ClearAllSubGoal;
    // Reads 0 without statistics, which is also the state after dispose().
    double value() const override { return _stats ? double(_stats->numImmovableTiles()) : 0; }
    std::string type() const override { return "immovable"; }
    std::string payloadString() const override { return "immovablesLeft"; }
    std::string IconPath() const override { return "tile1_1"; }
    std::string failDescription() const override { return "Not all immovable tiles were cleared"; }
};

}  // namespace zintaro::gameplay::board::goals
