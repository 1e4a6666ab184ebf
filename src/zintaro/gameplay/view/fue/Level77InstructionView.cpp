/*
 * Extends the base instruction with a second arrow, created after the base setup and served to
 * callers as index 1.
 */
#include "zintaro/gameplay/view/fue/Level77InstructionView.h"

#include "zintaro/gameplay/view/fue/FueCalloutArrow.h"
#include "zintaro/gameplay/view/fue/FueInstructionTable.h"

namespace zintaro::gameplay::view::fue {

void Level77InstructionView::initialize(board::BoardView* boardView, ::core::app::IApplicationContext* context) {
    FueInstructionBaseView::initialize(boardView, context);
    // A repeated initialize keeps the existing arrow instead of adding another child.
    if (_secondArrow) return;
    _secondArrow = std::make_shared<FueCalloutArrow>(_tm);
    addChild(_secondArrow);
}

void Level77InstructionView::show() { showRow(*FueInstructionTable::row(ID)); }

FueCalloutArrow* Level77InstructionView::arrowAt(size_t index) const {
    // Index 1 gives null until initialize has run; other indexes go to the base class.
    return index == 1 ? _secondArrow.get() : FueInstructionBaseView::arrowAt(index);
}

void Level77InstructionView::destroy() {
    if (_secondArrow) _secondArrow->destroy();
    FueInstructionBaseView::destroy();
}

}  // namespace zintaro::gameplay::view::fue
