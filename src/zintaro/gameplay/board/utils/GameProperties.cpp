/*
 * Derives the layout factors from the stage size and maps level indices to zones.
 */
#include "zintaro/gameplay/board/utils/GameProperties.h"

#include <algorithm>

#include "zintaro/game/settings/AssetsList.h"

namespace zintaro::gameplay::board::utils {

void GameProperties::updateScaleFactors() {
    const double w = StageDimensions.x;
    const double h = StageDimensions.y;
    const double r = game::settings::AssetsList::resolutionIndex;
    // The larger ratio makes the background cover the stage; the smaller one below makes the
    // content fit. A 960 by 740 stage gives 2 and 1, with a content x offset of 240.
    BackgroundScaleFactor = std::max(w / 480, h / 740);
    BackgroundDimensions = {w / BackgroundScaleFactor, h / BackgroundScaleFactor};
    ScrimDimensions = {w * 1.1 * r, h * 1.1 * r};
    IsPortraitMode = w < h;
    ContentScaleFactor = std::min(w / 480, h / 740);
    ContentDimensions = {w / ContentScaleFactor, h / ContentScaleFactor};
    ContentPositionOffset = {(w - 480 * ContentScaleFactor) / 2, (h - 740 * ContentScaleFactor) / 2};
    BackgroundPositionOffset = {(w - 480 * BackgroundScaleFactor) / 2, h - 740 * BackgroundScaleFactor};
}

// Bounds are exclusive and compared with the one-based number: index 8 gives "0", index 9 gives
// "1".
std::string GameProperties::levelZone(int levelIndex) {
    const int number = levelIndex + 1;
    for (size_t i = 0; i < LEVEL_ZONES.size(); ++i) {
        if (number < LEVEL_ZONES[i]) return std::to_string(i);
    }
    return std::to_string(LEVEL_ZONES.size());
}

}  // namespace zintaro::gameplay::board::utils
