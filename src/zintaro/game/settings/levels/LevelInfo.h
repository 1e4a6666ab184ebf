#pragma once
#include <cstdint>
#include <memory>

#include "zintaro/game/settings/levels/LevelParams.h"

namespace zintaro::game::settings::levels {

// One entry of the level catalogue: the level's parameters and the player's
// progress on it, derived from the stored high scores.
struct LevelInfo {
    std::shared_ptr<LevelParams> params;
    bool isPlayableLevel = false;
    uint32_t starsCount = 0;
    // Not-a-number when nothing was ever stored for the level.
    double highScore = 0;
    int32_t num = 0;
};

}  // namespace zintaro::game::settings::levels
