/*
 * Turns hover changes into tile highlights and a colour-and-count preview event. The hover handler
 * filters out repeats and hovers during a running move, then select clears the old group before
 * lighting the new one. Groups come from the finder's last search, so a remembered id means
 * something only until the next search renumbers them.
 */
#include "zintaro/gameplay/board/match/InputController.h"

#include "zintaro/gameplay/board/Board.h"
#include "zintaro/gameplay/board/events/GameEvent.h"
#include "zintaro/gameplay/board/tiles/Tile.h"
#include "zintaro/gameplay/board/utils/GameProperties.h"

namespace zintaro::gameplay::board::match {

using events::GameEvent;
using platform::data::Value;

void InputController::onHoverOverTile(tiles::Tile* tile) {
    if (!_board) return;
    if (tile && tile->properties().isMatchable()) {
        // A powerup tile is selected again even within the same group, because there only the
        // single tile under the finger lights up.
        if (_board->isMoveOver() && (tile->properties().groupID != _hoveredGroupId || tile->isPowerup())) select(tile);
        return;
    }
    select(nullptr);
}

void InputController::select(tiles::Tile* tile) {
    const int32_t newId = tile ? tile->properties().groupID : -1;
    TileGroupFinder& finder = _board->matchRecognizer().groupFinder();
    if (_hoveredGroupId >= 0) {
        dispatchEventWith(GameEvent::GROUP_HIGHLIGHED, false, Value::map({{"color", -1}, {"count", 0}}));
        for (tiles::Tile* t : finder.getGroupTiles(_hoveredGroupId)) t->setHighlighted(false);
    }
    _hoveredGroupId = newId;
    TileGroupFinder::Group group = finder.getGroupTiles(newId);
    const bool act = newId >= 0 && (int(group.size()) >= utils::GameProperties::MIN_GROUP_SIZE ||
                                    (!group.empty() && group.front()->isPowerup()));
    if (!act) return;
    if (!group.front()->isPowerup()) {
        // Caged tiles light up but are left out of the previewed count: five tiles with two caged
        // send 3.
        int caged = 0;
        for (tiles::Tile* t : group) {
            t->setHighlighted(true);
            if (t->properties().isCaged) ++caged;
        }
        dispatchEventWith(GameEvent::GROUP_HIGHLIGHED, false,
                          Value::map({{"color", group.front()->properties().colorID}, {"count", int(group.size()) - caged}}));
    } else if (tile) {
        tile->setHighlighted(true);
    }
}

}  // namespace zintaro::gameplay::board::match
