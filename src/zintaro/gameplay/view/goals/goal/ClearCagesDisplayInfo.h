#pragma once
#include "zintaro/gameplay/view/goals/goal/base/GoalDisplayInfo.h"

namespace zintaro::gameplay::view::goals::goal {

// Free every caged tile: a tile under its cage.
class ClearCagesDisplayInfo : public base::GoalDisplayInfo {
public:
    using GoalDisplayInfo::GoalDisplayInfo;
    std::string goalText() const override { return "breakAllCagedTiles"; }

protected:
    std::vector<std::string_view> iconRegions() const override { return {"tile1_1", "tileCage"}; }
};

}  // namespace zintaro::gameplay::view::goals::goal
