/*
 * Numbers the tiles, passes logic ticks to the active state of a tile's state machine, and lets go
 * of machine and bus on disposal.
 */
#include "zintaro/gameplay/board/tiles/BaseTile.h"

#include "zintaro/gameplay/board/base/ObjectUpdateEvent.h"
#include "zintaro/gameplay/board/tiles/states/ITileState.h"

namespace zintaro::gameplay::board::tiles {

// The counter is raised before use, so the first tile gets 1.
BaseTile::BaseTile() : _unicId(++unicIdCounter) {}

BaseTile::~BaseTile() {
    if (_fsm) _fsm->dispose();
}

void BaseTile::updateLogic(double dt) {
    if (!_fsm) return;
    // A state that is not an ITileState casts to null and gets no tick.
    auto* state = dynamic_cast<states::ITileState*>(_fsm->getCurrentState());
    if (state && state->isActive()) state->updateLogic(dt);
}

void BaseTile::dispose() {
    if (_fsm) {
        _fsm->dispose();
        _fsm.reset();
    }
    _eventBus = nullptr;
    _destroyed = true;
}

void BaseTile::sendRegistryEvent(std::string_view type) {
    if (!_eventBus) return;
    base::ObjectUpdateEvent e(type, static_cast<base::BaseObject*>(this));
    _eventBus->dispatchEvent(e);
}

}  // namespace zintaro::gameplay::board::tiles
