#pragma once

namespace zintaro::gameplay::view::powerups {

// A meter's fill position, which the tween service animates: 1 empty, 0 full.
class PowerupMeterPosition {
public:
    double currentPos = 1;
};

}  // namespace zintaro::gameplay::view::powerups
