#include "zintaro/gameplay/view/fue/FueInstructionBaseView.h"

namespace zintaro::gameplay::view::fue {

void FueInstructionBaseView::initialize(board::BoardView* boardView, ::core::app::IApplicationContext* context) {
    _boardView = boardView;
    _context = context;
}

void FueInstructionBaseView::destroy() {
    _boardView = nullptr;
    _context = nullptr;
}

}  // namespace zintaro::gameplay::view::fue
