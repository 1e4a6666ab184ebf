/*
 * Ties a state to the tile passed in its data: enter and exit switch the active flag, and dispose
 * drops the tile pointer, so later use must check for null.
 */
#include "zintaro/gameplay/board/tiles/states/BaseTileState.h"

#include "zintaro/gameplay/board/tiles/Tile.h"

namespace zintaro::gameplay::board::tiles::states {

BaseTileState::BaseTileState(std::string name, platform::data::Value data) : State(std::move(name), data) {
    _tile = data.as<Tile>();
}

void BaseTileState::enter() {
    State::enter();
    _isActive = true;
}

void BaseTileState::exit() {
    State::exit();
    _isActive = false;
}

void BaseTileState::dispose() {
    State::dispose();
    _tile = nullptr;
}

}  // namespace zintaro::gameplay::board::tiles::states
