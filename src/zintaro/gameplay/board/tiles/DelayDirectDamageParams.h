#pragma once
#include <cstdint>
#include <memory>

namespace zintaro::gameplay::board::tiles {

class BlackHoleTile;

// One planned hit, filled by the board.
struct DelayDirectDamageParams {
    int32_t startingTileOriginX = -1;
    int32_t startingTileOriginY = -1;
    bool doTriggerPowerupImmediately = false;
    double delayValueOverride = -1;
    double delayBetweenClearing = 0;
    bool isDestroyByPowerup = false;
    bool isDestroyByBlackHole = false;
    bool isDestroyByAdjacent = false;
    // The stealing hole, for the view; weak so that a hit never keeps a hole alive.
    std::weak_ptr<BlackHoleTile> blackHoleTile;

    void dispose() { blackHoleTile.reset(); }
};

}  // namespace zintaro::gameplay::board::tiles
