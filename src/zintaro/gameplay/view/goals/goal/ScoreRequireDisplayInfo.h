#pragma once
#include "zintaro/gameplay/view/goals/goal/base/GoalDisplayInfo.h"

namespace zintaro::gameplay::view::goals::goal {

// Reach a score; no icon. Its text ("Get score {0}!") gets the required score
// in place of "{0}".
class ScoreRequireDisplayInfo : public base::GoalDisplayInfo {
public:
    static constexpr std::string_view PLACEHOLDER = "{0}";
    using GoalDisplayInfo::GoalDisplayInfo;
    std::string goalText() const override { return "getScore"; }

protected:
    std::string fillPlaceholders(std::string text) const override;
};

}  // namespace zintaro::gameplay::view::goals::goal
