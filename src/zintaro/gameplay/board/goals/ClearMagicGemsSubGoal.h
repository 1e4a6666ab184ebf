/*
 * Supplies the remaining gem strength and the texts for the magic gems subgoal, as of the latest
 * BoardStats recount.
 */
#pragma once
#include "zintaro/gameplay/board/goals/BoardStats.h"
#include "zintaro/gameplay/board/goals/SubGoal.h"

namespace zintaro::gameplay::board::goals {

// Clear every one: the strength of the magic gems.
class ClearMagicGemsSubGoal : public ClearAllSubGoal {
public:
    using ClearAllSubGoal::ClearAllSubGoal;
    // A sum of strengths, not of tiles: a single gem of strength 3 gives 3.
    double value() const override { return _stats ? double(_stats->numMagicGems()) : 0; }
    std::string type() const override { return "gems"; }
    std::string payloadString() const override { return "gemsLeft"; }
    std::string IconPath() const override { return "magicGemTile1"; }
    std::string failDescription() const override { return "Not all magic gems were cleared"; }
};

}  // namespace zintaro::gameplay::board::goals
