#pragma once
#include <cstdint>

#include "platform/events/EventDispatcher.h"

namespace zintaro::gameplay::board {
class Board;
}
namespace zintaro::gameplay::board::tiles {
class Tile;
}

namespace zintaro::gameplay::board::match {

// Highlights the group under the finger and previews its count on the meters
// through GameEvent::GROUP_HIGHLIGHED {color, count}.
class InputController : public platform::events::EventDispatcher {
public:
    void initialize(Board* board) { _board = board; }
    void onHoverOverTile(tiles::Tile* tile);
    void moveEnded() { _hoveredGroupId = -1; }
    void dispose() { _board = nullptr; }
    int32_t hoveredGroupId() const { return _hoveredGroupId; }

private:
    void select(tiles::Tile* tile);

    Board* _board = nullptr;
    int32_t _hoveredGroupId = -1;
};

}  // namespace zintaro::gameplay::board::match
