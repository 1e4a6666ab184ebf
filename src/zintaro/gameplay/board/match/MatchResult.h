#pragma once
#include <memory>
#include <vector>

#include "zintaro/gameplay/board/powerups/PowerupMixerResultData.h"

namespace zintaro::gameplay::board::tiles {
class Tile;
}

namespace zintaro::gameplay::board::match {

// What one tap takes: a caged tile alone, a powerup's blast area (the fired
// tile may stand in it twice) or the tile's colour group in reverse flood order.
struct MatchResult {
    bool isPowerupEffected = false;
    std::vector<tiles::Tile*> matchedTiles;
    bool isAdjacentActivated = false;
    std::unique_ptr<powerups::PowerupMixerResultData> powerupResult;

    void dispose() {
        matchedTiles.clear();
        if (powerupResult) powerupResult->dispose();
        powerupResult.reset();
    }
};

}  // namespace zintaro::gameplay::board::match
