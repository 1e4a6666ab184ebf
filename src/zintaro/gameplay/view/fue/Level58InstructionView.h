#pragma once
#include "zintaro/gameplay/view/fue/FueInstructionBaseView.h"
#include "zintaro/gameplay/view/fue/FueInstructionTable.h"
#include "zintaro/gameplay/view/fue/FueInstructionsId.h"

namespace zintaro::gameplay::view::fue {

// Caged tiles, with an arrow (shown by no rule).
class Level58InstructionView : public FueInstructionBaseView {
public:
    static constexpr int32_t ID = FueInstructionsId::FUE_LEVEL_58;
    void show() override { showRow(*FueInstructionTable::row(ID)); }
};

}  // namespace zintaro::gameplay::view::fue
