#pragma once
#include <cstdint>
#include <functional>
#include <memory>

namespace zintaro::gameplay::view::fue {

class FueInstructionBaseView;

// The instruction view of an id: a new view of the id's own class, and a new
// Level1InstructionView for every id without one of its own (unknown values
// included). Tests may put a maker of their own in its place.
class FueInstructionViewFactory {
public:
    using Maker = std::function<std::shared_ptr<FueInstructionBaseView>(int32_t id)>;

    static std::shared_ptr<FueInstructionBaseView> getFueInstruction(int32_t id);
    // The game's own views, whatever maker is installed.
    static std::shared_ptr<FueInstructionBaseView> createView(int32_t id);
    // Null restores the game's own views.
    static void setMaker(Maker maker);
};

}  // namespace zintaro::gameplay::view::fue
