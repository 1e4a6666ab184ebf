#pragma once
#include "zintaro/gameplay/view/goals/goal/base/GoalDisplayInfo.h"

namespace zintaro::gameplay::board::goals {
class Goal;
}

namespace zintaro::gameplay::view::goals::goal {

// More than one kind of obstacle to clear: a row of the subgoals' icons.
class ClearMultipleTypesDisplayInfo : public base::GoalDisplayInfo {
public:
    ClearMultipleTypesDisplayInfo(::zintaro::gameplay::board::goals::Goal* goal, ::core::assets::textureManager::ITextureManager* textures);
    std::string goalText() const override { return "clearAll"; }
    // One image per subgoal with an icon, in subgoal order: 50 x scale square
    // 5 apart when the goal has more than two subgoals, else 60 x scale and 10
    // apart (the gaps are not scaled); a subgoal without an icon keeps its place empty.
    std::shared_ptr<platform::scene::Sprite> getIcon(double scale = 1) const override;
    void dispose() override;

private:
    ::zintaro::gameplay::board::goals::Goal* _goal;
};

}  // namespace zintaro::gameplay::view::goals::goal
