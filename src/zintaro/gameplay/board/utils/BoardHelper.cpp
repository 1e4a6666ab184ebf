/*
 * Answers board rule questions from constants and level data; neither function keeps state.
 */
#include "zintaro/gameplay/board/utils/BoardHelper.h"

#include "zintaro/game/settings/levels/LevelParams.h"

namespace zintaro::gameplay::board::utils {

double BoardHelper::getTimeDelayBetweenClearingGroupTilesFromSourceType(int32_t) {
    return TIME_DELAY_BETWEEN_CLEARING_GROUP_TILES_FROM_SOURCE_PLAYER;
}

// With thresholds 100, 200 and 300, a score of 200 gives 2, since equality counts.
int BoardHelper::getStarsCount(const game::settings::levels::LevelParams& levelParams, double score) {
    int n = 0;
    for (int32_t t : levelParams.starsData().getCurrentStarThresholds()) {
        if (score >= t) ++n;
    }
    return n;
}

}  // namespace zintaro::gameplay::board::utils
