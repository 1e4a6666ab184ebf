#pragma once
#include <cstdint>

#include "zintaro/game/settings/levels/GoalData.h"
#include "zintaro/gameplay/board/goals/BoardStats.h"
#include "zintaro/gameplay/board/goals/SubGoal.h"
#include "zintaro/gameplay/board/powerups/PowerupsHelper.h"

namespace zintaro::gameplay::board::goals {

// Fire a powerup combination a given number of times; every fired tile that
// carries the combination counts, alone or within a larger one.
class PowerupSubGoal : public SubGoal {
public:
    PowerupSubGoal(BoardStats* stats, const game::settings::levels::GoalData* goalData, uint32_t powerupComboBit)
        : SubGoal(stats, goalData), powerupComboBit(powerupComboBit) {}
    double value() const override { return _stats ? double(_stats->getCountPowerupsUsedBy(powerupComboBit)) : 0; }
    double targetValue() const override {
        return _goalData ? double(_goalData->getPowerupRequireCountBy(int32_t(powerupComboBit))) : 0;
    }
    std::string type() const override { return "powerup"; }
    std::string payloadString() const override {
        return "powerupCombosLeft" + powerups::PowerupsHelper::getPowerupComboStringFromBit(powerupComboBit);
    }
    std::string failDescription() const override { return "The required powerups were not fired"; }

    const uint32_t powerupComboBit;
};

}  // namespace zintaro::gameplay::board::goals
