#pragma once
#include "zintaro/gameplay/board/tiles/BaseHangTile.h"

namespace zintaro::gameplay::board::tiles {

// The glass under a cell (the player's ancient symbols). It keeps its own
// delayed hit and may be taken off the board inside its own damage event, so
// its code after that dispatch touches only its own fields.
class GlassSpace : public BaseHangTile {
public:
    void initialize();
    void delayedDamage(double delay) override;
    void updateLogic(double dt) override;
    void takeOneDamage();
    int32_t strength() const { return _strength; }
    void setStrength(int32_t s) { _strength = s; }
    bool isQueuedToTakeDamage() const { return _isQueuedToTakeDamage; }
    double timeUntilTakeDamage() const { return _timeUntilTakeDamage; }
    void dispose() override;

private:
    int32_t _strength = 0;
    bool _isQueuedToTakeDamage = false;
    double _timeUntilTakeDamage = -1;
};

}  // namespace zintaro::gameplay::board::tiles
