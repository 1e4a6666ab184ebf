/*
 * Supplies the fixed text name and one icon region for this goal; both strings speak of glass,
 * though the goal is described as symbols.
 */
#pragma once
#include "zintaro/gameplay/view/goals/goal/base/GoalDisplayInfo.h"

namespace zintaro::gameplay::view::goals::goal {

// Clear every ancient symbol.
class ClearGlassDislplayInfo : public base::GoalDisplayInfo {
public:
    using GoalDisplayInfo::GoalDisplayInfo;
    std::string goalText() const override { return "breakAllGlass"; }

protected:
    std::vector<std::string_view> iconRegions() const override { return {"glassSpace1"}; }
};

}  // namespace zintaro::gameplay::view::goals::goal
