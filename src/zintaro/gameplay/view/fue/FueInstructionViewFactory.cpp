/*
 * Turns an instruction id into a newly made view. getFueInstruction() is the entry point: it asks
 * the installed maker if there is one and otherwise falls through to createView(), whose switch
 * picks the class. The maker is the only state, shared by the whole process, and setMaker()
 * replaces it. The ids with a case here are the same 24 that have a row in FueInstructionTable, so
 * a new instruction view needs an entry in both places.
 */
#include "zintaro/gameplay/view/fue/FueInstructionViewFactory.h"

#include "zintaro/gameplay/view/fue/FueInstructionBaseView.h"
#include "zintaro/gameplay/view/fue/Level10InstructionBreakGlassView.h"
#include "zintaro/gameplay/view/fue/Level14InstructionView.h"
#include "zintaro/gameplay/view/fue/Level16InstructionView.h"
#include "zintaro/gameplay/view/fue/Level19InstructionView.h"
#include "zintaro/gameplay/view/fue/Level1InstructionPowerupFilledView.h"
#include "zintaro/gameplay/view/fue/Level1InstructionPowerupView.h"
#include "zintaro/gameplay/view/fue/Level1InstructionView.h"
#include "zintaro/gameplay/view/fue/Level25InstructionView.h"
#include "zintaro/gameplay/view/fue/Level2InstructionGoalView.h"
#include "zintaro/gameplay/view/fue/Level2InstructionView.h"
#include "zintaro/gameplay/view/fue/Level33InstructionView.h"
#include "zintaro/gameplay/view/fue/Level37InstructionView.h"
#include "zintaro/gameplay/view/fue/Level3InstructionView.h"
#include "zintaro/gameplay/view/fue/Level4InstructionActivateAdjacentView.h"
#include "zintaro/gameplay/view/fue/Level58InstructionView.h"
#include "zintaro/gameplay/view/fue/Level6InstructionTryPowerup.h"
#include "zintaro/gameplay/view/fue/Level6InstructionUsePowerup.h"
#include "zintaro/gameplay/view/fue/Level6InstructionView.h"
#include "zintaro/gameplay/view/fue/Level6InstructionsTwoMasksLeft.h"
#include "zintaro/gameplay/view/fue/Level71InstructionView.h"
#include "zintaro/gameplay/view/fue/Level77InstructionView.h"
#include "zintaro/gameplay/view/fue/Level7InstructionView.h"
#include "zintaro/gameplay/view/fue/Level7InstructionWaitPowerupsFillView.h"
#include "zintaro/gameplay/view/fue/Level82InstructionView.h"

namespace zintaro::gameplay::view::fue {

namespace {
// Holds the one maker, empty until setMaker() fills it. Being a function-local static, it is
// constructed on first use and so is ready even for a call made during static initialization. No
// lock guards later reads and writes.
FueInstructionViewFactory::Maker& maker() {
    static FueInstructionViewFactory::Maker m;
    return m;
}
}  // namespace

// Does not look at the maker, so an installed maker can call this for the ids it doesn't replace
// without ending in a loop. Each call makes a separate view, owned by whoever holds the returned
// pointer.
std::shared_ptr<FueInstructionBaseView> FueInstructionViewFactory::createView(int32_t id) {
    using Id = FueInstructionsId;
    // The ids are constexpr integers, so two that shared a value would fail to compile here as
    // duplicate case labels.
    switch (id) {
        case Id::FUE_LEVEL_1: return std::make_shared<Level1InstructionView>();
        case Id::FUE_LEVEL_2: return std::make_shared<Level2InstructionView>();
        case Id::FUE_LEVEL_3: return std::make_shared<Level3InstructionView>();
        case Id::FUE_LEVEL_7: return std::make_shared<Level7InstructionView>();
        case Id::FUE_LEVEL_1_POWERUP: return std::make_shared<Level1InstructionPowerupView>();
        case Id::FUE_LEVEL_1_POWERUP_FILLED: return std::make_shared<Level1InstructionPowerupFilledView>();
        case Id::FUE_LEVEL_2_GOAL: return std::make_shared<Level2InstructionGoalView>();
        case Id::FUE_LEVEL_6_TRY_POWERUP: return std::make_shared<Level6InstructionTryPowerup>();
        case Id::FUE_LEVEL_6_USE_POWERUP: return std::make_shared<Level6InstructionUsePowerup>();
        case Id::FUE_LEVEL_6_TWO_MASKS_LEFT: return std::make_shared<Level6InstructionsTwoMasksLeft>();
        case Id::FUE_LEVEL_7_WAIT_FILL: return std::make_shared<Level7InstructionWaitPowerupsFillView>();
        case Id::FUE_LEVEL_4_ACTIVATE_ADJACENT: return std::make_shared<Level4InstructionActivateAdjacentView>();
        case Id::FUE_LEVEL_6: return std::make_shared<Level6InstructionView>();
        case Id::FUE_LEVEL_10_BREAK_GLASS: return std::make_shared<Level10InstructionBreakGlassView>();
        case Id::FUE_LEVEL_14: return std::make_shared<Level14InstructionView>();
        case Id::FUE_LEVEL_16: return std::make_shared<Level16InstructionView>();
        case Id::FUE_LEVEL_19: return std::make_shared<Level19InstructionView>();
        case Id::FUE_LEVEL_25: return std::make_shared<Level25InstructionView>();
        case Id::FUE_LEVEL_33: return std::make_shared<Level33InstructionView>();
        case Id::FUE_LEVEL_37: return std::make_shared<Level37InstructionView>();
        case Id::FUE_LEVEL_58: return std::make_shared<Level58InstructionView>();
        case Id::FUE_LEVEL_71: return std::make_shared<Level71InstructionView>();
        case Id::FUE_LEVEL_77: return std::make_shared<Level77InstructionView>();
        case Id::FUE_LEVEL_82: return std::make_shared<Level82InstructionView>();
        // Catches the ids without a class of their own as well as numbers that are no id at all.
        // Id 8 (FUE_LEVEL_1_KEEP_PLAY) and id 99 both end here, while FueInstructionTable::row()
        // returns null for them; the caller gets a view and no sign that the id was unmatched.
        default: return std::make_shared<Level1InstructionView>();
    }
}

// An installed maker answers for every id, and its result is returned as it is, with no fallback
// to createView() if it is null.
std::shared_ptr<FueInstructionBaseView> FueInstructionViewFactory::getFueInstruction(int32_t id) {
    return maker() ? maker()(id) : createView(id);
}

// The maker stays in force until the next call. An empty std::function tests false in
// getFueInstruction(), which is how passing null brings the game's own views back.
void FueInstructionViewFactory::setMaker(Maker m) { maker() = std::move(m); }

}  // namespace zintaro::gameplay::view::fue
