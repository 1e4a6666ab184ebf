#pragma once
// While this lives the tutorial shows no instructions (their scrim would cover
// the HUD and take the taps): the instruction views' maker makes none.
#include <memory>

#include "zintaro/gameplay/view/fue/FueInstructionBaseView.h"
#include "zintaro/gameplay/view/fue/FueInstructionViewFactory.h"

namespace testsupport {

struct NoInstructions {
    NoInstructions() {
        zintaro::gameplay::view::fue::FueInstructionViewFactory::setMaker(
            [](int32_t) { return std::shared_ptr<zintaro::gameplay::view::fue::FueInstructionBaseView>(); });
    }
    ~NoInstructions() { zintaro::gameplay::view::fue::FueInstructionViewFactory::setMaker(nullptr); }
    NoInstructions(const NoInstructions&) = delete;
    NoInstructions& operator=(const NoInstructions&) = delete;
};

}  // namespace testsupport
