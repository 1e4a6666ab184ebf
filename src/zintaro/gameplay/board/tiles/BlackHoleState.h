/*
 * Numbers the steps of the black hole's cycle, taken in ascending order and then from 0 again.
 */
#pragma once
#include <cstdint>

namespace zintaro::gameplay::board::tiles {

class BlackHoleState {
public:
    BlackHoleState() = delete;
    static constexpr int32_t INVISIBLE_STATE = 0;
    static constexpr int32_t INACTIVE_STATE = 1;
    static constexpr int32_t ACTIVE_STATE = 2;
    static constexpr int32_t POST_ACTIVE_STATE = 3;
    // The highest state number; a counter above it wraps to 0.
    static constexpr int32_t STATES_COUNT = 3;
};

}  // namespace zintaro::gameplay::board::tiles
