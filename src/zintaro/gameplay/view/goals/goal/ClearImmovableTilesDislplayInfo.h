/*
 * Supplies the fixed text name and icon region for this goal; the region is the plain tile that
 * the caged-tile goal draws under its cage.
 */
#pragma once
#include "zintaro/gameplay/view/goals/goal/base/GoalDisplayInfo.h"

namespace zintaro::gameplay::view::goals::goal {

// Clear every immovable tile.
class ClearImmovableTilesDislplayInfo : public base::GoalDisplayInfo {
public:
    using GoalDisplayInfo::GoalDisplayInfo;
    std::string goalText() const override { return "clearAllImmovable"; }

protected:
    std::vector<std::string_view> iconRegions() const override { return {"tile1_1"}; }
};

}  // namespace zintaro::gameplay::view::goals::goal
