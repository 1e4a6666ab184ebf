/*
 * Supplies the fixed text name and the single icon region for the mask goal; construction is
 * inherited unchanged from GoalDisplayInfo.
 */
#pragma once
#include "zintaro/gameplay/view/goals/goal/base/GoalDisplayInfo.h"

namespace zintaro::gameplay::view::goals::goal {

// Break every mask.
class ClearBaddiesDisplayInfo : public base::GoalDisplayInfo {
public:
    using GoalDisplayInfo::GoalDisplayInfo;
    std::string goalText() const override { return "crushAllBaddies"; }

protected:
    std::vector<std::string_view> iconRegions() const override { return {"baddieTile1"}; }
};

}  // namespace zintaro::gameplay::view::goals::goal
