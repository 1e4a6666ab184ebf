/*
 * Builds the state machine of one tile from two states that both receive the same tile pointer.
 */
#include "zintaro/gameplay/board/tiles/states/TileFsmConfiguration.h"

#include <memory>

#include "zintaro/gameplay/board/tiles/Tile.h"
#include "zintaro/gameplay/board/tiles/states/MovingState.h"
#include "zintaro/gameplay/board/tiles/states/QuietState.h"

namespace zintaro::gameplay::board::tiles::states {

TileFsmConfiguration::TileFsmConfiguration(Tile* tile) {
    auto quiet = std::make_shared<QuietState>(platform::data::Value::ref(tile));
    auto moving = std::make_shared<MovingState>(platform::data::Value::ref(tile));
    addState(quiet);
    addState(moving);
    // A transition is registered for each direction, so a tile can move and come to rest
    // repeatedly.
    addTransition(quiet, moving);
    addTransition(moving, quiet);
    setInitialState(quiet);
}

}  // namespace zintaro::gameplay::board::tiles::states
