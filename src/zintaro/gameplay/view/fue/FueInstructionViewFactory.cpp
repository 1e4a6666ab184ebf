#include "zintaro/gameplay/view/fue/FueInstructionViewFactory.h"

#include "zintaro/gameplay/view/fue/FueInstructionBaseView.h"

namespace zintaro::gameplay::view::fue {

namespace {
FueInstructionViewFactory::Maker& maker() {
    static FueInstructionViewFactory::Maker m;
    return m;
}
}  // namespace

std::shared_ptr<FueInstructionBaseView> FueInstructionViewFactory::getFueInstruction(int32_t id) {
    return maker() ? maker()(id) : nullptr;
}

void FueInstructionViewFactory::setMaker(Maker m) { maker() = std::move(m); }

}  // namespace zintaro::gameplay::view::fue
