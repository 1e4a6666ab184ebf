#pragma once
#include "platform/events/Event.h"

namespace core::sounds {
class ISoundManager;
}
namespace platform::tween {
class Juggler;
}
namespace zintaro::gameplay::board::tiles {
class Tile;
}

namespace zintaro::gameplay::board::sounds {

// The board's recurring sound effects. Most kinds play at most once per
// rendered frame: a kind's flag is set when it plays, and the game panel
// clears all flags in every render (resetFlags). Delayed sounds wait on the
// animation clock (real time), never on logic ticks.
class SoundsCaller {
public:
    SoundsCaller();
    ~SoundsCaller();
    SoundsCaller(const SoundsCaller&) = delete;
    SoundsCaller& operator=(const SoundsCaller&) = delete;

    ::core::sounds::ISoundManager* soundManager = nullptr;
    // The animation clock of the delayed sounds (the scene's own unless set).
    void setJuggler(platform::tween::Juggler* juggler) { _juggler = juggler; }

    void onTileDelayedDamageEffects(platform::events::Event& e);
    void onTileVerticalBounce(platform::events::Event& e);
    void onTileFinishRotation(platform::events::Event& e);
    void tiliUnIced();
    void tileUncaged();
    void playSound_tileDisappear(tiles::Tile* tile);
    void playHitBaddieSound();
    void playDestrubleTileSound();
    void playGlassSound();
    void playBombSound();
    void resetFlags();
    void dispose();

private:
    void play(const char* id, double volume = -1);
    // Plays when the kind's flag is clear, then sets it.
    void playOnce(bool& flag, const char* id, double volume);
    void playPreDamage();
    void playBombExplosion();
    platform::tween::Juggler& juggler();

    platform::tween::Juggler* _juggler = nullptr;
    bool _hitGlassSpace = false;
    bool _hitBaddieTile = false;
    bool _hitDestructibleTile = false;
    bool _tileBounce = false;
    bool _tileDisappear = false;
    bool _tilePreDamage = false;
    bool _tileUncaged = false;
    bool _tileUniced = false;
};

}  // namespace zintaro::gameplay::board::sounds
