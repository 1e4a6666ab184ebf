#pragma once
#include <memory>

#include "platform/scene/Sprite.h"
#include "platform/tween/DelayedCall.h"

namespace core::app {
class IApplicationContext;
}
namespace zintaro::gameplay::core {
class IFueController;
}
namespace zintaro::gameplay::view::board {
class BoardView;
}

namespace zintaro::gameplay::view::fue {

class FueInstructionBaseView;

// The tutorial overlay of the game panel: it shows the instruction the
// tutorial controller names, closes it on an executed move (when the view
// closes on moves) or on a close request (the view's tap or the controller),
// and after a close asks the controller for the next one. Close requests are
// taken only once the tap-through gate has opened, 0.6 s (animation clock)
// after the last instruction appeared. Closing a view that ends the level runs
// the next-level step: LEVEL_COMPLETED, REQUEST_SAVE_LEVEL_SCORE, the app
// state "LevelsSelectState" (which tears this overlay down) and LEVEL_SELECTED
// with the next level.
//
// Play automation: "fue.shown" {level, id, view, text, lifted: [[col, row, x,
// y], ...], meters} once an instruction has placed its content (lifted: the
// tile views above the overlay, x and y their centres in window pixels;
// meters: whether the meter row is above it), and "fue.closed" {level, id,
// how} with how "tap", "move", "controller" or "leave" (the overlay went with
// the instruction up).
class FueView : public platform::scene::Sprite {
public:
    static constexpr double DELAY_TO_TAP_TO_NEXT_MESSAGE = 0.6;

    FueView(board::BoardView* boardView, ::core::app::IApplicationContext* context, gameplay::core::IFueController* fueController);
    ~FueView() override;

    // Removes and destroys the open instruction (without the next-level
    // step), cancels the gate and stops listening.
    void destroy();
    // The stage was resized: the open instruction's scrim covers the screen again.
    void onResized();

    gameplay::core::IFueController* fueController() const { return _fueController; }
    FueInstructionBaseView* currentInstruction() const { return _currentInstruction.get(); }
    bool canTapThroughNextInstruction() const { return _canTapThroughNextInstruction; }
    // A closed instruction's bubble is still shrinking away; until it has
    // gone it takes the touches that land on it.
    bool isBubbleClosing() const;

private:
    void onShowInstruction(platform::events::Event& event);
    void onMoveExecuted(platform::events::Event& event);
    void onViewCloseRequest(platform::events::Event& event);
    void onControllerCloseRequest(platform::events::Event& event);
    void closeRequested(std::string_view how);
    void closeCurrentInstruction(std::string_view how);
    void emitShown(int32_t id);
    void emitClosed(std::string_view how);
    void goToNextLevel();
    void openGate();

    board::BoardView* _boardView;
    ::core::app::IApplicationContext* _context;
    gameplay::core::IFueController* _fueController;
    std::shared_ptr<FueInstructionBaseView> _currentInstruction;
    int32_t _currentId = -1;
    bool _canTapThroughNextInstruction = true;
    std::shared_ptr<platform::tween::DelayedCall> _gate;
    bool _destroyed = false;
};

}  // namespace zintaro::gameplay::view::fue
