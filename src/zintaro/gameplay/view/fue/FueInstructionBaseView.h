#pragma once
#include "platform/scene/Sprite.h"

namespace core::app {
class IApplicationContext;
}
namespace zintaro::gameplay::view::board {
class BoardView;
}

namespace zintaro::gameplay::view::fue {

// What the tutorial overlay needs of an instruction view: it is initialised
// with the board view and the context, shown, and destroyed; it says whether
// the next executed move closes it and whether closing it ends the level; and
// it raises "closeCurrentInstruction" (FueEvent) on itself when the player
// taps it to close.
class FueInstructionBaseView : public platform::scene::Sprite {
public:
    ~FueInstructionBaseView() override = default;

    virtual void initialize(board::BoardView* boardView, ::core::app::IApplicationContext* context);
    virtual void show() {}
    // Takes the view apart; its own container is left to the overlay.
    virtual void destroy();

    bool isNeedCloseOnMove() const { return _isNeedCloseOnMove; }
    bool goNextLevelOnClose() const { return _goNextLevelOnClose; }

protected:
    board::BoardView* _boardView = nullptr;
    ::core::app::IApplicationContext* _context = nullptr;
    bool _isNeedCloseOnMove = false;
    bool _goNextLevelOnClose = false;
};

}  // namespace zintaro::gameplay::view::fue
