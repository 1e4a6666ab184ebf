#pragma once
#include <memory>

#include "zintaro/gameplay/view/fue/FueInstructionBaseView.h"
#include "zintaro/gameplay/view/fue/FueInstructionsId.h"

namespace zintaro::gameplay::view::fue {

// New powerups next to the magic gems: two arrows side by side, the second
// above the narrator (shown by no rule).
class Level77InstructionView : public FueInstructionBaseView {
public:
    static constexpr int32_t ID = FueInstructionsId::FUE_LEVEL_77;

    void initialize(board::BoardView* boardView, ::core::app::IApplicationContext* context) override;
    void show() override;
    void destroy() override;
    FueCalloutArrow* arrowAt(size_t index) const override;

private:
    std::shared_ptr<FueCalloutArrow> _secondArrow;
};

}  // namespace zintaro::gameplay::view::fue
