/*
 * Checks which sounds SoundsCaller asks for, with a recording sound manager in place of real
 * playback. One test calls a bare caller forty times within a single frame, then steps a juggler
 * by hand so that delayed sounds come due; resetFlags opens the next frame. The other test needs a
 * whole board rig, because it pops a real gem tile.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/tween/Juggler.h"
#include "support/BoardRig.h"
#include "support/RecordingSoundManager.h"
#include "zintaro/gameplay/board/sounds/SoundsCaller.h"
#include "zintaro/gameplay/board/tiles/Tile.h"

using namespace zintaro::gameplay::board;

TEST(SoundsCaller, LimitedKindsPlayOncePerFrameAndPopsAlways) {
    testsupport::RecordingSoundManager sm;
    platform::tween::Juggler clock;
    sounds::SoundsCaller calls;
    calls.soundManager = &sm;
    calls.setJuggler(&clock);
    platform::events::Event bounce("verticalBounce", false, platform::data::Value::map({{"yVel", -6.0}}));
    platform::events::Event preDamage("onDelayedDamageEffects", false, platform::data::Value::map({{"delay", 0.1}}));
    // resetFlags is not called inside the loop, so all forty rounds count as one frame. The pop
    // needs no tile: null still gives a sound.
    for (int i = 0; i < 40; ++i) {
        calls.playSound_tileDisappear(nullptr);
        calls.playGlassSound();
        calls.playHitBaddieSound();
        calls.playDestrubleTileSound();
        calls.tileUncaged();
        calls.tiliUnIced();
        calls.onTileVerticalBounce(bounce);
        calls.onTileDelayedDamageEffects(preDamage);
    }
    int pops = 0, bounces = 0;
    for (const auto& c : sm.calls) {
        // rfind from position 0 is a prefix test, so variants that differ only in their suffix are
        // counted together.
        pops += c.id.rfind("TilePop", 0) == 0;
        bounces += c.id.rfind("TileBounce_", 0) == 0;
    }
    EXPECT_EQ(pops, 40);
    EXPECT_EQ(bounces, 1);
    for (const char* id : {"HitGlassSpace", "BaddieGrunt1", "HitDestructibleTile", "TileUncaged", "TileUniced"}) {
        EXPECT_EQ(sm.count(id), 1) << id;
    }
    EXPECT_EQ(sm.count("TilePreDamage"), 0);  // real time, not yet passed
    clock.advanceTime(0.05);
    EXPECT_EQ(sm.count("TilePreDamage"), 0);
    // The clock now stands at 0.11 s, past the event's delay of 0.1 s.
    clock.advanceTime(0.06);
    EXPECT_EQ(sm.count("TilePreDamage"), 1);  // forty due in one frame: the first plays
    // Without this reset the next glass sound and bounce would be dropped as repeats within the
    // same frame.
    calls.resetFlags();
    calls.playGlassSound();
    calls.onTileVerticalBounce(bounce);
    EXPECT_EQ(sm.count("HitGlassSpace"), 2);
    for (const auto& c : sm.calls) {
        if (c.id == "HitGlassSpace" || c.id == "TileUniced" || c.id == "BaddieGrunt1") EXPECT_DOUBLE_EQ(c.pan, 0);
        if (c.id.rfind("TileBounce_", 0) == 0) EXPECT_NEAR(c.volume, 0.36, 1e-12);
        if (c.id == "TileUniced") EXPECT_DOUBLE_EQ(c.volume, 0.5);
        if (c.id == "TileUncaged") EXPECT_DOUBLE_EQ(c.volume, -1);  // the sound list's own volume
    }
    calls.onTileDelayedDamageEffects(preDamage);
    calls.dispose();  // a pending delayed sound of a disposed caller never plays
    clock.advanceTime(1);
    EXPECT_EQ(sm.count("TilePreDamage"), 1);
}

TEST(SoundsCaller, MagicGemPlaysItsOwnSoundBeforeThePop) {
    testsupport::PlayRig rig(testsupport::PlayRig::level("g0\n00", 1));
    rig.board->soundCalls().playSound_tileDisappear(rig.at(0, 0));
    ASSERT_GE(rig.sounds.calls.size(), 2u);
    // Only the last two calls matter, so sounds played while the rig was built cannot shift the
    // indexes.
    const auto n = rig.sounds.calls.size();
    EXPECT_EQ(rig.sounds.calls[n - 2].id, "magicGem");
    EXPECT_EQ(rig.sounds.calls[n - 1].id.rfind("TilePop", 0), 0u);
    EXPECT_GE(rig.sounds.calls[n - 1].volume, 0.16);
    EXPECT_LT(rig.sounds.calls[n - 1].volume, 0.36);
}
