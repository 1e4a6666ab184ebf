#pragma once
#include "zintaro/gameplay/board/tiles/DestructibleTile.h"

namespace zintaro::gameplay::board::tiles {

// A gem: hurt only by powerup hits; neither caged nor iced.
class MagicGemTile : public DestructibleTile {
public:
    void initialize(int32_t col, int32_t row, double diameter) override;
    void delayedDirectDamage(const DelayDirectDamageParams& params) override;

protected:
    void takeDamage() override;
};

}  // namespace zintaro::gameplay::board::tiles
