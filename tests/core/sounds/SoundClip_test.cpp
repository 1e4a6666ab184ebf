/*
 * Plays single clips on a simulated clock and checks their loudness, position, loop and completion
 * calls, and the number of channels left open. The fixture builds a clip from all-zero PCM of a
 * chosen length, lets the test edit the parameters first, and plays it with callbacks that raise
 * two counters. Those counters belong to the test and not to one channel, so they add up over
 * every play made through the fixture. Tests then advance the rig in milliseconds and compare the
 * state with the expected timeline.
 */
#include <gtest/gtest.h>

#include "core/sounds/SoundTestSupport.h"
#include "core/sounds/soundManager/SoundClip.h"
#include "core/sounds/soundManager/SoundClipChannel.h"
#include "platform/audio/PcmSound.h"
#include "platform/log/Log.h"

using core::sounds::SoundClipParams;
using core::sounds::soundManager::ISoundClipChannelPtr;
using core::sounds::soundManager::SoundClip;

namespace {

// A sound whose output does not report its length.
class UnknownLength : public platform::audio::ISound {
public:
    explicit UnknownLength(std::shared_ptr<platform::audio::ISound> inner) : _inner(std::move(inner)) {}
    // Zero stands for an unknown length. Playing still forwards to the real sound, so the output
    // ends on time although the clip cannot tell when that will be.
    double length() const override { return 0; }
    std::shared_ptr<platform::audio::ISoundChannel> play(double start, int passes, platform::audio::SoundTransform t,
                                                         platform::audio::PlaybackClass kind) override {
        return _inner->play(start, passes, t, kind);
    }

private:
    std::shared_ptr<platform::audio::ISound> _inner;
};

struct ClipFixture : ::testing::Test {
    sound_test::SeededSounds seed;
    sound_test::ManagerRig rig;
    int loops = 0, completes = 0;

    std::shared_ptr<platform::audio::ISound> soundOf(int ms) {
        // A frame takes 4 bytes at 44100 frames a second. The division comes before the
        // multiplication by 4, so the size is a whole number of frames: 500 ms gives 22050 frames,
        // or 88200 bytes. The LL suffix keeps the product in 64 bits.
        return rig.audio.soundFromPcm(std::make_shared<platform::audio::PcmBuffer>(
            std::vector<uint8_t>(size_t(44100LL * ms / 1000) * 4)));
    }
    std::shared_ptr<SoundClip> clip(int ms, std::function<void(SoundClipParams&)> edit = {}, bool knownLength = true) {
        auto params = std::make_shared<SoundClipParams>("clip");
        // The edit comes before the clip is built, so the constructor already gets the final
        // parameters.
        if (edit) edit(*params);
        auto sound = soundOf(ms);
        if (!knownLength) sound = std::make_shared<UnknownLength>(sound);
        auto c = std::make_shared<SoundClip>(sound, params, rig.manager.get(), &rig.timeline);
        // The clip takes the length its sound reports, so a wrapped sound leaves it at 0.
        c->setLength(sound->length());
        return c;
    }
    // The defaults of -1 for the volume and -2 for the loops leave both to the clip's parameters.
    ISoundClipChannelPtr play(const std::shared_ptr<SoundClip>& c, double volume = -1, int loopsArg = -2,
                              double start = 0, double pan = 0) {
        return c->play(
            volume, loopsArg, start, [this] { ++completes; }, [this] { ++loops; }, pan);
    }
};

}  // namespace

TEST_F(ClipFixture, AnEffectWithThreeLoopsPlaysThreePasses) {
    auto c = clip(1000, [](SoundClipParams& p) { p.loops = 3; });
    auto ch = play(c);
    rig.advance(2950);
    // Passes end at 1000, 2000 and 3000 ms. At 2950 two have ended; the last one counts as a loop
    // as well as bringing the single completion.
    EXPECT_EQ(loops, 2);
    EXPECT_FALSE(ch->ended());
    rig.advance(200);
    EXPECT_EQ(loops, 3);
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(ch->ended());
    EXPECT_EQ(c->numChannels(), 0u);
}

TEST_F(ClipFixture, MusicLoopsUntilAFadingStopEndsItWithoutTheCompletion) {
    auto c = clip(500, [](SoundClipParams& p) {
        // Type 1 repeats without end even though the loops field is left at its default, which
        // would let an effect play a limited number of passes.
        p.type = 1;
        p.fadeOut = 2;
    });
    auto ch = play(c);
    rig.advance(2600);
    EXPECT_GE(loops, 5);
    EXPECT_FALSE(ch->ended());
    c->stop();
    rig.advance(1000);
    // The 2 s fade starts at the stop, so 1000 ms later it is half way. The channel has to stay
    // open until the fade is over, which the next 1050 ms cover.
    EXPECT_NEAR(ch->loudness(), 0.5, 0.05);
    EXPECT_FALSE(ch->ended());
    rig.advance(1050);
    EXPECT_TRUE(ch->ended());
    EXPECT_EQ(completes, 0);
}

TEST_F(ClipFixture, AFadeOutStartsOnTheLastPassOnly) {
    auto c = clip(3000, [](SoundClipParams& p) {
        p.fadeOut = 1;
        p.loops = 2;
    });
    auto ch = play(c);
    rig.advance(2500);
    // The passes run from 0 to 3000 and from 3000 to 6000 ms. A fade of 1 s on the first pass
    // would already have halved the loudness at 2500.
    EXPECT_DOUBLE_EQ(ch->loudness(), 1) << "the first pass does not fade";
    rig.advance(600);  // second pass began at 3000
    rig.advance(1900);
    // This is 5000 ms, exactly where the fade of the second pass begins, so the loudness is still
    // full. At 5500 it is half, and by 6100 the pass is over.
    EXPECT_DOUBLE_EQ(ch->loudness(), 1);
    rig.advance(500);
    EXPECT_NEAR(ch->loudness(), 0.5, 0.05);
    rig.advance(600);
    EXPECT_TRUE(ch->ended());
    EXPECT_EQ(completes, 1) << "a last pass that fades to its end still completes";
}

TEST_F(ClipFixture, VolumeArgumentsAndTheClamp) {
    auto c = clip(1000, [](SoundClipParams& p) { p.volume = 0.4; });
    // A volume argument of 0 does not silence the play but falls back to the clip's own 0.4. Other
    // values replace it, and 2 is clamped to 1.
    EXPECT_DOUBLE_EQ(play(c, 0)->loudness(), 0.4);
    EXPECT_DOUBLE_EQ(play(c, 2)->loudness(), 1);
    EXPECT_DOUBLE_EQ(play(c, 0.25)->loudness(), 0.25);
}

TEST_F(ClipFixture, VolumeSpreadStaysInRangeAndReachesTheTop) {
    auto c = clip(1000, [](SoundClipParams& p) {
        p.volume = 0.9;
        p.volumeRand = 0.2;
    });
    int top = 0;
    for (int i = 0; i < 200; ++i) {
        auto ch = play(c);
        // A volume of 0.9 with a spread of 0.2 gives 0.7 to 1.1. Whatever lies above 1 is cut to
        // exactly 1.0, so the top value turns up repeatedly; with even draws it would be about 50
        // of the 200.
        EXPECT_GE(ch->loudness(), 0.7 - 1e-9);
        EXPECT_LE(ch->loudness(), 1.0);
        top += ch->loudness() == 1.0;
        // Each channel is stopped at once, so the 200 plays do not pile up in the output.
        ch->stop(true);
    }
    EXPECT_GE(top, 10);
}

TEST_F(ClipFixture, MutingTheTypeSilencesRunningEffectsThatKeepRunning) {
    auto c = clip(1000);
    auto ch = play(c, 0.8);
    rig.manager->muteSoundType(0, true);
    EXPECT_DOUBLE_EQ(ch->loudness(), 0);
    rig.advance(300);
    EXPECT_FALSE(ch->ended());
    rig.manager->muteSoundType(0, false);
    EXPECT_DOUBLE_EQ(ch->loudness(), 0.8);
    // The type, the clip and the channel each have a mute of their own, and any of them is enough
    // to bring the loudness to 0. The play volume is kept meanwhile, which is why 0.8 came back
    // above.
    c->mute(true);
    EXPECT_DOUBLE_EQ(ch->loudness(), 0);
    c->mute(false);
    ch->mute(true);
    EXPECT_DOUBLE_EQ(ch->loudness(), 0);
    EXPECT_TRUE(ch->muted());
}

TEST_F(ClipFixture, PauseKeepsTheFirstSavedPositionAndResumeContinuesThere) {
    auto c = clip(2000);
    auto ch = play(c);
    rig.advance(700);
    ch->pause();
    EXPECT_EQ(ch->channel(), nullptr);
    rig.advance(300);
    ch->pause();
    // The output channel was given up at the first pause, so the position is the one saved then.
    // The second pause comes 300 ms later and must not replace it.
    EXPECT_DOUBLE_EQ(ch->position(), 700);
    ch->resume(false);
    rig.advance(100);
    EXPECT_DOUBLE_EQ(ch->position(), 800);
    // The playback reaches 2050 ms of a 2000 ms sound, counting only the time it ran: 700 + 100 +
    // 1250.
    rig.advance(1250);
    EXPECT_TRUE(ch->ended());
    EXPECT_EQ(completes, 1);
}

TEST_F(ClipFixture, SinglePlaybackClipsReplaceOrReuseTheirChannel) {
    auto c = clip(1000, [](SoundClipParams& p) {
        p.maxPlaybacks = 1;
        p.maxPlaybacksBehavior = "Nobody";
    });
    auto first = play(c, -1, -1);
    int other = 0;
    auto second = c->play(-1, -1, 0, [&] { ++other; });
    // The second play brings its own completion callback, yet it gets the channel that is already
    // running.
    EXPECT_EQ(first, second) << "an endless play reuses the running channel";
    // A loops argument of 0 asks for one pass, not an endless play, so the running channel is
    // ended and a new one takes its place.
    auto third = play(c, -1, 0);
    EXPECT_NE(third, first);
    EXPECT_TRUE(first->ended());
    EXPECT_EQ(c->numChannels(), 1u);

    auto overlapping = clip(1000, [](SoundClipParams& p) {
        p.maxPlaybacks = 1;
        p.loops = 3;
        p.spawnIntensity = 0.3;
        p.spawnIntensityRand = 0.1;
    });
    play(overlapping);
    for (int i = 0; i < 30; ++i) {
        rig.advance(100);
        // Overlapping passes would need two channels at once. The limit of one playback has to win
        // at every step of the three passes.
        EXPECT_LE(overlapping->numChannels(), 1u);
    }
}

TEST_F(ClipFixture, ARandomStartFallsInsideTheSound) {
    auto c = clip(1000);
    // A start of -1 asks for a random position.
    auto ch = play(c, -1, 0, -1);
    EXPECT_GT(ch->position(), 0);
    EXPECT_LT(ch->position(), 1000);
}

TEST_F(ClipFixture, OverlappingLoopsStartTheNextPassEarlyAsANewChannel) {
    auto c = clip(1000, [](SoundClipParams& p) {
        p.loops = 2;
        p.spawnIntensity = 0.3;
        p.spawnIntensityRand = 0.1;
    });
    auto first = play(c);
    int64_t secondAt = -1;
    for (int t = 0; t < 1000 && secondAt < 0; t += 10) {
        rig.advance(10, 10);
        // The loop counter still holds the time before the advance, hence the added 10.
        if (c->numChannels() == 2) secondAt = t + 10;
    }
    // With 0.3 give or take 0.1 of a 1000 ms pass, the next one starts 200 to 400 ms before the
    // end, so between 600 and 800. The upper bound allows one more step of 10 ms.
    ASSERT_GE(secondAt, 600);
    EXPECT_LE(secondAt, 810);
    rig.advance(2000);
    EXPECT_TRUE(first->ended());
    // Each overlapping pass is a channel of its own and completes separately, so one play with two
    // loops gives two completions.
    EXPECT_EQ(completes, 2);
    EXPECT_EQ(c->numChannels(), 0u);
}

TEST_F(ClipFixture, LoudnessChangesDuringAFadingStopStillEndTheChannel) {
    for (int change = 0; change < 3; ++change) {
        auto c = clip(500, [](SoundClipParams& p) {
            p.type = 1;
            p.fadeOut = 1;
        });
        auto ch = play(c);
        rig.advance(200);
        c->stop();
        // The fade runs from 200 to 1200 ms and is disturbed at 500 by a type volume, a type mute
        // or a pause. At 1300 the channel must have ended in all three cases.
        rig.advance(300);
        if (change == 0) rig.manager->setSoundTypeVolume(1, 0.7);
        if (change == 1) rig.manager->muteSoundType(1, true);
        if (change == 2) ch->pause();
        rig.advance(800);
        EXPECT_TRUE(ch->ended()) << change;
        // The rig is shared by the three rounds, so the type settings are put back before the next
        // clip plays.
        rig.manager->setSoundTypeVolume(1, 1);
        rig.manager->muteSoundType(1, false);
    }
}

TEST_F(ClipFixture, AClipOfUnknownLengthPlaysFromTheStartWithoutTimings) {
    auto c = clip(
        1000,
        [](SoundClipParams& p) {
            p.loops = 2;
            p.fadeOut = 0.5;
            p.spawnIntensity = 0.3;
            p.spawnIntensityRand = 0.1;
        },
        false);
    EXPECT_DOUBLE_EQ(c->length(), 0);
    auto ch = play(c, -1, -2, -1);
    // A random start needs a length to choose from; without one the play begins at 0.
    EXPECT_DOUBLE_EQ(ch->position(), 0);
    rig.advance(900);
    // With a known length of 1000 ms the second pass would have opened its channel by 800.
    EXPECT_EQ(c->numChannels(), 1u) << "no overlap";
    EXPECT_DOUBLE_EQ(ch->loudness(), 1) << "no fade";
    rig.advance(1200);
    EXPECT_TRUE(ch->ended());
    EXPECT_EQ(loops, 2);
    EXPECT_EQ(completes, 1);
}

TEST_F(ClipFixture, NoFreeOutputChannelGivesAnEndedChannel) {
    platform::log::Capture log;
    rig.audio.setMaxChannels(0);
    auto c = clip(1000);
    auto ch = play(c);
    // A play that gets no output still returns an object, so callers can ask it whether it has
    // ended. It never stays in the clip's list, and removing it afterwards only logs.
    ASSERT_NE(ch, nullptr);
    EXPECT_TRUE(ch->ended());
    EXPECT_EQ(c->numChannels(), 0u);
    EXPECT_TRUE(log.contains("sound Failed to create channel clip"));
    c->removeChannel(ch);
    EXPECT_TRUE(log.contains("sound Cannot remove channel from sound clip. Channel not found."));
}

// The completion of a single-playback clip may start the same clip again,
// endlessly: that play gets a channel of its own that keeps running, and the
// completion that asked for it runs to its end untouched.
TEST_F(ClipFixture, ACompletionMayPlayItsOwnClipAgainEndlessly) {
    auto c = clip(1000, [](SoundClipParams& p) { p.maxPlaybacks = 1; });
    ISoundClipChannelPtr again;
    auto tag = std::make_shared<std::string>("completion of the first play");
    std::string heard;
    // The callback owns a copy of the tag and reads it after the nested play. If that play
    // destroyed the running callback, the text would be gone.
    auto first = c->play(-1, 0, 0, [this, c, tag, &again, &heard] {
        again = c->play(-1, -1, 0, [this] { ++completes; });
        heard = *tag;  // the captures are still there
    });
    rig.advance(1100);
    EXPECT_EQ(heard, "completion of the first play");
    ASSERT_TRUE(again);
    EXPECT_TRUE(first->ended());
    EXPECT_NE(again, first);
    EXPECT_FALSE(again->ended());
    EXPECT_EQ(c->numChannels(), 1u);
    c->stop(true);
}

// Callers keep no channel: a stop with a fade-out still fades, and the
// playback ends when the fade is over.
TEST_F(ClipFixture, AFadingStopRunsToItsEndWhenNobodyKeepsTheChannel) {
    struct Case {
        const char* name;
        int type;
        double fadeOut;
        bool stopAtOnce;
    };
    for (const Case& c : {Case{"music", 1, 1, false}, Case{"endless effect", 0, 1, false},
                          Case{"music without a fade-out", 1, 0, true}}) {
        auto clipped = clip(500, [&](SoundClipParams& p) {
            p.type = c.type;
            p.loops = 0;  // an effect with loops 0 plays endlessly
            p.fadeOut = c.fadeOut;
        });
        // Only a weak pointer is kept. The returned channel loses this reference at the end of the
        // statement, so whatever keeps it alive later is the playing side.
        std::weak_ptr<core::sounds::soundManager::ISoundClipChannel> seen = play(clipped);
        // 700 ms lies past the first pass of 500, which shows that the clip repeats.
        rig.advance(700);
        ASSERT_EQ(rig.audio.activeChannels(), 1u) << c.name;
        clipped->stop();
        if (c.stopAtOnce) {
            EXPECT_EQ(rig.audio.activeChannels(), 0u) << c.name;
            EXPECT_TRUE(seen.expired()) << c.name;
            continue;
        }
        rig.advance(500);
        auto ch = seen.lock();
        ASSERT_NE(ch, nullptr) << c.name << ": the fade keeps it";
        EXPECT_NEAR(ch->loudness(), 0.5, 0.05) << c.name;
        EXPECT_EQ(rig.audio.activeChannels(), 1u) << c.name;
        // The locked pointer has to be released here, since it would keep the channel alive and
        // the expiry check below would fail.
        ch.reset();
        rig.advance(550);
        EXPECT_EQ(rig.audio.activeChannels(), 0u) << c.name;
        EXPECT_TRUE(seen.expired()) << c.name << ": gone once it ended";
        EXPECT_EQ(completes, 0) << c.name;
    }
}
