#pragma once
#include <memory>

#include "zintaro/gameplay/view/goals/goal/base/GoalDisplayInfo.h"

namespace zintaro::gameplay::board::goals {
class Goal;
}

namespace zintaro::gameplay::view::goals::goal {

// Picks the presenter of a goal, first match on its criteria: any powerup
// combination, several clear-all kinds, masks, magic gems, cages, glass,
// immovable tiles, a required score; otherwise the powerup presenter.
class GoalDisplayInfoFactory {
public:
    GoalDisplayInfoFactory() = delete;
    static std::unique_ptr<base::GoalDisplayInfo> create(::zintaro::gameplay::board::goals::Goal* goal,
                                                         ::core::assets::textureManager::ITextureManager* textures);
};

}  // namespace zintaro::gameplay::view::goals::goal
