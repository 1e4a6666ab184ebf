#pragma once
#include "zintaro/gameplay/view/fue/FueInstructionBaseView.h"
#include "zintaro/gameplay/view/fue/FueInstructionTable.h"
#include "zintaro/gameplay/view/fue/FueInstructionsId.h"

namespace zintaro::gameplay::view::fue {

// Level 6, at two masks left: returns the tiles and lifts the masks left; a tap closes it.
class Level6InstructionsTwoMasksLeft : public FueInstructionBaseView {
public:
    static constexpr int32_t ID = FueInstructionsId::FUE_LEVEL_6_TWO_MASKS_LEFT;
    void show() override { showRow(*FueInstructionTable::row(ID)); }
};

}  // namespace zintaro::gameplay::view::fue
