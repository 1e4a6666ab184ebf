#pragma once

namespace zintaro::gameplay::board::tiles {

// A snapshot of a tile's vertical motion; `isSet` is false for a tile that
// is not in its moving state (both speeds then read 0).
struct MovingDetails {
    double yVel = 0;
    double yVelAcceleration = 0;
    bool isSet = false;
};

}  // namespace zintaro::gameplay::board::tiles
