/*
 * Narrows the general tile to a gem: initialize fixes its flags before the base set-up runs, hits
 * without the powerup mark are dropped before planning, and takeDamage applies the planned hits.
 */
#include "zintaro/gameplay/board/tiles/MagicGemTile.h"

#include "zintaro/gameplay/board/tiles/TileEvent.h"

namespace zintaro::gameplay::board::tiles {

void MagicGemTile::initialize(int32_t col, int32_t row, double diameter) {
    _properties.isMagicGem = true;
    _properties.isIceAllowed = false;
    _properties.isCageAllowed = false;
    DestructibleTile::initialize(col, row, diameter);
}

void MagicGemTile::delayedDirectDamage(const DelayDirectDamageParams& params) {
    if (!params.isDestroyByPowerup) return;
    Tile::delayedDirectDamage(params);
}

void MagicGemTile::takeDamage() {
    // Stays false while UPDATE_BODY goes out and turns true before TAKE_DIRECT_DAMAGE, so a
    // listener sees a different value in each.
    _didStrengthDecreaseLastTimeITookDamage = false;
    _properties.strength -= _plannedDamageToTake;
    if (_properties.strength > 0) dispatchEventWith(TileEvent::UPDATE_BODY, false, tileData());
    if (_destroyed) return;
    _didStrengthDecreaseLastTimeITookDamage = true;
    _plannedDamageToTake = 0;
    _isQueuedToTakeDamage = false;
    _timeUntilTakeDirectDamage = -1;
    dispatchEventWith(TileEvent::TAKE_DIRECT_DAMAGE, false, tileData());
}

}  // namespace zintaro::gameplay::board::tiles
