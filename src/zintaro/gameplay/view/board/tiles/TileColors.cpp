/*
 * Translates a colour slot through the current level's colour data.
 */
#include "zintaro/gameplay/view/board/tiles/TileColors.h"

#include "zintaro/game/settings/DataAccessor.h"

namespace zintaro::gameplay::view::board::tiles {

int TileColors::displayColor(int slot) {
    if (auto* info = game::settings::DataAccessor::instance().getCurrentLevelInfo(); info && info->params) {
        const int shown = info->params->colorsData().getColor(slot);
        // A negative colour counts as no mapping, so the slot is returned unchanged.
        if (shown >= 0) return shown;
    }
    return slot;
}

}  // namespace zintaro::gameplay::view::board::tiles
