#pragma once

namespace zintaro::gameplay::board::collapse {

// Whether the current move was resolved as a powerup area.
struct MovementIterationInfo {
    bool isPowerupEffected = false;
    void Reset() { isPowerupEffected = false; }
};

}  // namespace zintaro::gameplay::board::collapse
