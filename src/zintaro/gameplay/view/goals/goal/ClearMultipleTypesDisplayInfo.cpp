/*
 * Builds one icon row from the goal's subgoals, reading them anew on each getIcon call; after
 * dispose the row comes back empty, not null.
 */
#include "zintaro/gameplay/view/goals/goal/ClearMultipleTypesDisplayInfo.h"

#include "zintaro/gameplay/board/goals/Goal.h"

namespace zintaro::gameplay::view::goals::goal {

ClearMultipleTypesDisplayInfo::ClearMultipleTypesDisplayInfo(::zintaro::gameplay::board::goals::Goal* goal,
                                                             ::core::assets::textureManager::ITextureManager* textures)
    : GoalDisplayInfo(goal ? goal->goaldata() : nullptr, textures), _goal(goal) {}

std::shared_ptr<platform::scene::Sprite> ClearMultipleTypesDisplayInfo::getIcon(double scale) const {
    auto row = std::make_shared<platform::scene::Sprite>();
    if (!_goal) return row;
    const auto& subgoals = _goal->subgoals();
    const bool many = subgoals.size() > 2;
    // At scale 1, three subgoals start at 0, 55 and 110, and two at 0 and 70.
    const double side = (many ? 50 : 60) * scale, gap = many ? 5 : 10;
    for (size_t i = 0; i < subgoals.size(); ++i) {
        const std::string region = subgoals[i]->IconPath();
        if (region.empty()) continue;
        auto icon = regionIcon({region}, side);
        if (icon->numChildren() == 0) continue;
        // Only the image moves into the row, not its holder sprite; the shared reference keeps it
        // alive during the change of parent.
        auto image = icon->getChildAt(0)->shared();
        // Uses the subgoal index, not the count of icons added, so skipped subgoals leave a gap.
        image->setPosition(float(double(i) * (side + gap)), 0);
        row->addChild(image);
    }
    return row;
}

void ClearMultipleTypesDisplayInfo::dispose() {
    _goal = nullptr;
    GoalDisplayInfo::dispose();
}

}  // namespace zintaro::gameplay::view::goals::goal
