#pragma once
#include "zintaro/gameplay/view/fue/FueInstructionBaseView.h"
#include "zintaro/gameplay/view/fue/FueInstructionTable.h"
#include "zintaro/gameplay/view/fue/FueInstructionsId.h"

namespace zintaro::gameplay::view::fue {

// The black hole, with an arrow (shown by no rule).
class Level82InstructionView : public FueInstructionBaseView {
public:
    static constexpr int32_t ID = FueInstructionsId::FUE_LEVEL_82;
    void show() override { showRow(*FueInstructionTable::row(ID)); }
};

}  // namespace zintaro::gameplay::view::fue
