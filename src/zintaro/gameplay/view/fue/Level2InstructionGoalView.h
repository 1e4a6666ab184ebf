#pragma once
#include "zintaro/gameplay/view/fue/FueInstructionBaseView.h"
#include "zintaro/gameplay/view/fue/FueInstructionTable.h"
#include "zintaro/gameplay/view/fue/FueInstructionsId.h"

namespace zintaro::gameplay::view::fue {

// Level 2, after the first: points at the goal below the board, without a scrim; a tap closes it.
class Level2InstructionGoalView : public FueInstructionBaseView {
public:
    static constexpr int32_t ID = FueInstructionsId::FUE_LEVEL_2_GOAL;
    void show() override { showRow(*FueInstructionTable::row(ID)); }
};

}  // namespace zintaro::gameplay::view::fue
