#pragma once
#include <cstdint>
#include <functional>
#include <memory>

namespace zintaro::gameplay::view::fue {

class FueInstructionBaseView;

// The instruction view of an id. The views themselves are not part of the game
// yet: without a maker the factory gives none, and the overlay only logs the
// id. setMaker installs the views (tests install their own).
class FueInstructionViewFactory {
public:
    using Maker = std::function<std::shared_ptr<FueInstructionBaseView>(int32_t id)>;

    static std::shared_ptr<FueInstructionBaseView> getFueInstruction(int32_t id);
    // Null restores the default (no views).
    static void setMaker(Maker maker);
};

}  // namespace zintaro::gameplay::view::fue
