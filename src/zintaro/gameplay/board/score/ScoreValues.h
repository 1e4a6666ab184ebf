#pragma once
#include <array>
#include <cstdint>

namespace zintaro::gameplay::board::score {

// The fixed score values of the board rules.
class ScoreValues {
public:
    ScoreValues() = delete;
    // Score of a colour group of n tiles: entry n - 1; 23 tiles or more take the last entry.
    static constexpr std::array<int32_t, 23> GROUP_SIZE_VALUES = {1,    4,    8,    16,   30,   60,   100,  180,
                                                                  260,  360,  500,  650,  800,  1000, 1200, 1300,
                                                                  1400, 1500, 1600, 1700, 1800, 1900, 2000};
    static constexpr int32_t VALUE_PER_POWERUP_ACTIVATED = 400;
    static constexpr int32_t BASE_VALUE_PER_TILE_DESTROYED_BY_POWERUP = 20;
    static constexpr int32_t COMPOUNDING_VALUE_PER_TILE_DESTROYED_BY_POWERUP = 1;
    static constexpr int32_t VALUE_PER_PARTY_BOMB_TILE = 101;
    static constexpr int32_t BADDIE_TILE_VALUE = 50;
    static constexpr int32_t DESTRUCTIBLE_TILE_VALUE = 10;
    static constexpr int32_t TILE_UNCAGED = 20;
};

}  // namespace zintaro::gameplay::board::score
