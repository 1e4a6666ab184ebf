/*
 * Turns a board goal into the object that describes it on screen, by testing the goal's level data
 * against one criterion after another. The first test that holds returns at once, so the order of
 * the lines is the priority among goals that meet several criteria. Each call builds a new object
 * and hands it to the caller.
 */
#include "zintaro/gameplay/view/goals/goal/GoalDisplayInfoFactory.h"

#include "zintaro/game/settings/levels/GoalData.h"
#include "zintaro/gameplay/board/goals/Goal.h"
#include "zintaro/gameplay/view/goals/goal/ActivatePowerupsDislplayInfo.h"
#include "zintaro/gameplay/view/goals/goal/ClearBaddiesDisplayInfo.h"
#include "zintaro/gameplay/view/goals/goal/ClearCagesDisplayInfo.h"
#include "zintaro/gameplay/view/goals/goal/ClearGlassDislplayInfo.h"
#include "zintaro/gameplay/view/goals/goal/ClearImmovableTilesDislplayInfo.h"
#include "zintaro/gameplay/view/goals/goal/ClearMagicGemsDisplayInfo.h"
#include "zintaro/gameplay/view/goals/goal/ClearMultipleTypesDisplayInfo.h"
#include "zintaro/gameplay/view/goals/goal/ScoreRequireDisplayInfo.h"

namespace zintaro::gameplay::view::goals::goal {

std::unique_ptr<base::GoalDisplayInfo> GoalDisplayInfoFactory::create(
    ::zintaro::gameplay::board::goals::Goal* goal, ::core::assets::textureManager::ITextureManager* textures) {
    // A null goal and a goal without level data both end up as null data, so one check covers them
    // and the tests further down can use the pointer freely.
    const game::settings::levels::GoalData* data = goal ? goal->goaldata() : nullptr;
    if (!data) return std::make_unique<ActivatePowerupsDislplayInfo>(data, textures);
    if (data->doMakeAnyPowerupCombo()) return std::make_unique<ActivatePowerupsDislplayInfo>(data, textures);
    // This presenter takes the goal itself, not just its level data.
    if (data->doClearMultipleTypes()) return std::make_unique<ClearMultipleTypesDisplayInfo>(goal, textures);
    if (data->doClearBaddies()) return std::make_unique<ClearBaddiesDisplayInfo>(data, textures);
    if (data->doClearMagicGems()) return std::make_unique<ClearMagicGemsDisplayInfo>(data, textures);
    if (data->doClearCages()) return std::make_unique<ClearCagesDisplayInfo>(data, textures);
    if (data->doClearGlass()) return std::make_unique<ClearGlassDislplayInfo>(data, textures);
    if (data->doClearImmovableTiles()) return std::make_unique<ClearImmovableTilesDislplayInfo>(data, textures);
    // Tested last: a goal with both cages to clear and a required score of 5000 has already
    // returned the cages presenter.
    if (data->scoreRequired() > 0) return std::make_unique<ScoreRequireDisplayInfo>(data, textures);
    return std::make_unique<ActivatePowerupsDislplayInfo>(data, textures);
}

}  // namespace zintaro::gameplay::view::goals::goal
