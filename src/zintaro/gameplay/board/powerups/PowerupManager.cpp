/*
 * Fills a meter per colour as tiles are removed and empties it when a powerup of that colour
 * fires. A fired colour is then exempt from filling until recalculateCombinedPowerupTypes runs,
 * which also works out the bits that full colours offer. The counts are reached through pointers
 * into the level's data, so initialize must run first for the meters to work.
 */
#include "zintaro/gameplay/board/powerups/PowerupManager.h"

#include "zintaro/game/settings/DataAccessor.h"
#include "zintaro/game/settings/levels/LevelParams.h"
#include "zintaro/gameplay/board/Board.h"
#include "zintaro/gameplay/board/events/GameEvent.h"
#include "zintaro/gameplay/board/goals/Goal.h"
#include "zintaro/gameplay/board/tiles/Tile.h"
#include "zintaro/gameplay/core/IEffectsManager.h"

namespace zintaro::gameplay::board::powerups {

using events::GameEvent;

void PowerupManager::initialize() {
    // Without a board or level data the pointers stay as they were; while they are null the
    // getters return an empty list and no colour counts as filled.
    if (!_board || !_board->levelData()) return;
    auto& data = _board->levelData()->powerupData();
    _powerupThresholds = &data.powerupThresholds();
    _singlePowerupTypes = &data.singlePowerupTypes();
    _numTilesOfColorIDCleared = &data.numTilesOfColorIDCleared();
}

bool PowerupManager::isExempt(int32_t colorID) const {
    return colorID >= 0 && colorID < NUM_COLOR_SLOTS && _doExemptTileColorIDFromIncrementing[size_t(colorID)];
}

void PowerupManager::statusUpdate() {
    goals::Goal* goal = _board ? _board->goal() : nullptr;
    // A finished goal silences the update, while a missing goal does not.
    if (!goal || !goal->isDone()) dispatchEventWith(GameEvent::TILES_STATUS_UPDATE);
}

void PowerupManager::onTileRemoved(tiles::Tile* tile) {
    const int32_t c = tile->properties().colorID;
    if (c < 0) return;
    // An exempt colour neither fills its meter nor sends a status update.
    if (isExempt(c)) return;
    // A slot outside the level's counts has no meter to fill.
    if (_numTilesOfColorIDCleared && c < int32_t(_numTilesOfColorIDCleared->size())) (*_numTilesOfColorIDCleared)[size_t(c)] += 1;
    statusUpdate();
}

void PowerupManager::onPowerupActivated(tiles::Tile* tile) {
    if (tile->isPowerup()) {
        auto* effects =
            game::settings::DataAccessor::instance().effectsManager().as<gameplay::core::IEffectsManager>();
        if (effects) effects->createPowerupEffect(tile);
        tile->setPowerupActivated(true);
        const int32_t c = tile->properties().colorID;
        if (_numTilesOfColorIDCleared && c >= 0 && c < int32_t(_numTilesOfColorIDCleared->size())) {
            (*_numTilesOfColorIDCleared)[size_t(c)] = 0;
        }
        // Keeps the tiles cleared by this blast from refilling the meter just emptied: eight
        // removed tiles of the colour leave the count at 0.
        if (c >= 0 && c < NUM_COLOR_SLOTS) _doExemptTileColorIDFromIncrementing[size_t(c)] = true;
    }
    statusUpdate();
}

void PowerupManager::tilesGroupHighlighted(platform::events::Event& event) {
    // The same type and data, in an event of its own: the hover's event is still in its dispatch.
    platform::events::Event relay(event.type(), event.bubbles(), event.data());
    dispatchEvent(relay);
}

bool PowerupManager::isColorIDFilled(int32_t colorID) const {
    if (!_powerupThresholds || !_numTilesOfColorIDCleared) return false;
    if (colorID < 0 || colorID >= int32_t(_powerupThresholds->size())) return false;
    if (colorID >= int32_t(_numTilesOfColorIDCleared->size())) return false;
    const int32_t threshold = (*_powerupThresholds)[size_t(colorID)];
    // A threshold of 0 or less means the colour can never fill, whatever its count.
    return threshold > 0 && (*_numTilesOfColorIDCleared)[size_t(colorID)] >= threshold;
}

uint32_t PowerupManager::combinedPowerupTypeFor(int32_t colorID) const {
    if (colorID < 0 || colorID >= NUM_COLOR_SLOTS) return 0;
    return _combinedPowerupTypes[size_t(colorID)];
}

// Two passes are needed because the union is known only after every colour has been checked. With
// colours 0 and 2 full and single bits 1 and 4, both entries end as 5 and the others as 0.
void PowerupManager::recalculateCombinedPowerupTypes() {
    uint32_t unionBits = 0;
    for (int32_t c = 0; c < NUM_COLOR_SLOTS; ++c) {
        _doExemptTileColorIDFromIncrementing[size_t(c)] = false;
        if (isColorIDFilled(c)) {
            const auto& single = singlePowerupTypes();
            if (c < int32_t(single.size())) unionBits |= uint32_t(single[size_t(c)]);
            // A non-zero entry left by the previous call means the colour was already full, so the
            // event is not repeated.
            if (_combinedPowerupTypes[size_t(c)] == 0) dispatchEventWith(GameEvent::POWERUP_METER_FILLED);
            // Only marks the colour as full; the second pass replaces it with the union.
            _combinedPowerupTypes[size_t(c)] = 1;
        } else {
            _combinedPowerupTypes[size_t(c)] = 0;
        }
    }
    for (auto& entry : _combinedPowerupTypes) {
        if (entry != 0) entry = unionBits;
    }
}

void PowerupManager::destroy() {
    _board = nullptr;
    _powerupThresholds = nullptr;
    _singlePowerupTypes = nullptr;
    _numTilesOfColorIDCleared = nullptr;
}

}  // namespace zintaro::gameplay::board::powerups
