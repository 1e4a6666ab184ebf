#pragma once
#include "zintaro/gameplay/view/goals/goal/base/GoalDisplayInfo.h"

namespace zintaro::gameplay::view::goals::goal {

// Fire the required powerups (also the goal that fits no other kind); no icon.
class ActivatePowerupsDislplayInfo : public base::GoalDisplayInfo {
public:
    using GoalDisplayInfo::GoalDisplayInfo;
    std::string goalText() const override { return "activatePowerups"; }
};

}  // namespace zintaro::gameplay::view::goals::goal
