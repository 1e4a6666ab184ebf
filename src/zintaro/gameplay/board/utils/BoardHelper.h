#pragma once
#include <cstdint>

namespace zintaro::game::settings::levels {
class LevelParams;
}

namespace zintaro::gameplay::board::utils {

// Constants shared by the board rules: group size, activation sources and hit delays (seconds).
class BoardHelper {
public:
    BoardHelper() = delete;
    static constexpr int32_t MIN_GROUP_SIZE = 2;
    static constexpr int32_t ACTIVATION_SOURCE_PLAYER_TAPPED_TILE = 0;
    static constexpr int32_t ACTIVATION_SOURCE_ACTIVATE_ADJACENTS_POWERUP = 1;
    static constexpr int32_t ACTIVATION_SOURCE_PARTY_BOMB = 2;
    static constexpr double TIME_DELAY_BETWEEN_CLEARING_GROUP_TILES_FROM_SOURCE_PLAYER = 0.06;
    static constexpr double TIME_DELAY_BETWEEN_CLEARING_GROUP_TILES_FROM_SOURCE_ACTIVATE_ADJACENTS_POWERUP = 0.06;
    static constexpr double ADJACENT_ACTIVATION_DELAY = 0.5;
    static constexpr double TIME_DELAY_BEFORE_CLEARING_GROUP_TILES = 0.4;
    static constexpr double TIME_TO_VISUALLY_DISAPPEAR_TILE_BEFORE_REMOVING = 0.1;
    static constexpr double EXTRA_TIME_DELAY_FOR_POWERUP_GROUP = 0.3;

    static double getTimeDelayBetweenClearingGroupTilesFromSourceType(int32_t source);
    // Number of the level's star thresholds that the score reaches or passes.
    static int getStarsCount(const game::settings::levels::LevelParams& levelParams, double score);
};

}  // namespace zintaro::gameplay::board::utils
