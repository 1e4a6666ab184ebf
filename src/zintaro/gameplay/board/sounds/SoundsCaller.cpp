/*
 * Starts the board's sound effects, some at once and some through delayed calls on the juggler.
 * Several kinds go through playOnce, whose flags stay set until resetFlags clears them, so the
 * owner must keep calling it or those kinds fall silent. Without a sound manager nothing is heard,
 * but the flags are still set.
 */
#include "zintaro/gameplay/board/sounds/SoundsCaller.h"

#include <cmath>
#include <string>

#include "core/sounds/ISoundManager.h"
#include "platform/tween/Juggler.h"
#include "zintaro/gameplay/board/tiles/Tile.h"
#include "zintaro/utils/GameRandom.h"

namespace zintaro::gameplay::board::sounds {

namespace {
double cosmetic() { return zintaro::utils::GameRandom::cosmetic().next01(); }
}  // namespace

SoundsCaller::SoundsCaller() = default;
SoundsCaller::~SoundsCaller() { dispose(); }

platform::tween::Juggler& SoundsCaller::juggler() { return _juggler ? *_juggler : platform::tween::Juggler::main(); }

void SoundsCaller::play(const char* id, double volume) {
    if (soundManager) soundManager->playSound(id, 0, volume);
}

void SoundsCaller::playOnce(bool& flag, const char* id, double volume) {
    if (flag) return;
    flag = true;
    play(id, volume);
}

void SoundsCaller::onTileDelayedDamageEffects(platform::events::Event& e) {
    const double delay = e.data()["delay"].asNumber();
    juggler().delayedCall(delay, this, &SoundsCaller::playPreDamage);
}

// The flag is tested when the delayed call runs, not when it is scheduled, so hits ending between
// two resets give one sound.
void SoundsCaller::playPreDamage() { playOnce(_tilePreDamage, "TilePreDamage", 0.3); }

void SoundsCaller::onTileVerticalBounce(platform::events::Event& e) {
    if (_tileBounce) return;
    const double yVel = e.data()["yVel"].asNumber();
    // A draw of 0.6 gives floor(2.4), the id TileBounce_2.
    const std::string id = "TileBounce_" + std::to_string(int(std::floor(cosmetic() * 4)));
    _tileBounce = true;
    // Speed sets the volume and its sign is dropped: a yVel of -10 gives 0.6.
    if (soundManager) soundManager->playSound(id, 0, std::abs(yVel * 0.06));
}

void SoundsCaller::onTileFinishRotation(platform::events::Event&) { play("tileRotationCompleted"); }
void SoundsCaller::tiliUnIced() { playOnce(_tileUniced, "TileUniced", 0.5); }
void SoundsCaller::tileUncaged() { playOnce(_tileUncaged, "TileUncaged", -1); }

void SoundsCaller::playSound_tileDisappear(tiles::Tile* tile) {
    if (tile && tile->properties().isMagicGem) play("magicGem");
    // A draw of 0.5 gives int(2.5), so TilePop2; this sound has no flag, so several tiles can pop
    // in one frame.
    const std::string id = "TilePop" + std::to_string(int(1 + cosmetic() * 3));
    const double volume = 0.16 + cosmetic() * 0.2;
    if (soundManager) soundManager->playSound(id, 0, volume);
}

void SoundsCaller::playHitBaddieSound() { playOnce(_hitBaddieTile, "BaddieGrunt1", 0.4); }
void SoundsCaller::playDestrubleTileSound() { playOnce(_hitDestructibleTile, "HitDestructibleTile", 1); }
void SoundsCaller::playGlassSound() { playOnce(_hitGlassSpace, "HitGlassSpace", 1); }

void SoundsCaller::playBombSound() { juggler().delayedCall(0.44, this, &SoundsCaller::playBombExplosion); }
void SoundsCaller::playBombExplosion() { play("PowerupBombExplosion"); }

void SoundsCaller::resetFlags() {
    _hitGlassSpace = _hitBaddieTile = _hitDestructibleTile = _tileBounce = false;
    _tileDisappear = _tilePreDamage = _tileUncaged = _tileUniced = false;
}

// The destructor calls this too, so it must bear a second run. Calls are cancelled only on the
// juggler in use now, so switching it while sounds wait would leave them behind.
void SoundsCaller::dispose() {
    // No delayed sound of this caller runs after it is gone.
    juggler().killDelayedCallsOf(platform::tween::TweenTarget::identityOf(this));
    soundManager = nullptr;
}

}  // namespace zintaro::gameplay::board::sounds
