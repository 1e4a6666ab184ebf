#pragma once
#include <cstdint>

namespace zintaro::game::settings::levels {

// A goal requirement: fire the powerup combination `bit` this many times.
struct PowerRequirement {
    int32_t bit = 0;
    uint32_t count = 0;
};

}  // namespace zintaro::game::settings::levels
