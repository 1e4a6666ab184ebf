#pragma once
#include "zintaro/gameplay/view/fue/FueInstructionBaseView.h"
#include "zintaro/gameplay/view/fue/FueInstructionTable.h"
#include "zintaro/gameplay/view/fue/FueInstructionsId.h"

namespace zintaro::gameplay::view::fue {

// Glass: lifts the group at (1, 1) before its text; the move closes it (shown by no rule).
class Level10InstructionBreakGlassView : public FueInstructionBaseView {
public:
    static constexpr int32_t ID = FueInstructionsId::FUE_LEVEL_10_BREAK_GLASS;
    void show() override { showRow(*FueInstructionTable::row(ID)); }
};

}  // namespace zintaro::gameplay::view::fue
