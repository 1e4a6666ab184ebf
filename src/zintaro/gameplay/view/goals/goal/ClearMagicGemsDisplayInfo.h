/*
 * Supplies the fixed text name and one icon region for the magic gem goal, leaving construction
 * and the remaining behaviour to GoalDisplayInfo.
 */
#pragma once
#include "zintaro/gameplay/view/goals/goal/base/GoalDisplayInfo.h"

namespace zintaro::gameplay::view::goals::goal {

// Clear every magic gem.
class ClearMagicGemsDisplayInfo : public base::GoalDisplayInfo {
public:
    using GoalDisplayInfo::GoalDisplayInfo;
    std::string goalText() const override { return "clearAllMagicGems"; }

protected:
    std::vector<std::string_view> iconRegions() const override { return {"magicGemTile1"}; }
};

}  // namespace zintaro::gameplay::view::goals::goal
