/*
 * Runs a whole sound manager on XML lists, served files and a simulated clock, and checks loading,
 * playing, limits, volumes and announcements. A test usually serves its files first and then calls
 * start, which initialises the manager and lets the start-up batch answer before anything is
 * played. The fixture listens to six event types from the beginning and keeps them as text in the
 * order they arrive. Playback is judged by the channels that plays return, by the clips looked up
 * by id, and by the number of active output channels.
 */
#include <gtest/gtest.h>

#include "core/sounds/SoundManagerEvent.h"
#include "core/sounds/SoundTestSupport.h"
#include "core/sounds/soundManager/SoundClipEvent.h"
#include "platform/audio/PcmSound.h"
#include "platform/log/Log.h"

using core::sounds::SoundManagerEvent;
using core::sounds::soundManager::SoundClip;
using core::sounds::soundManager::SoundClipEvent;
using platform::events::Event;

namespace {

struct ManagerFixture : ::testing::Test {
    sound_test::SeededSounds seed;
    sound_test::ManagerRig rig;
    std::vector<std::string> events;

    void SetUp() override {
        // The listeners are in place before any test initialises the manager, since events can be
        // sent while that call is still running.
        for (auto type : {SoundManagerEvent::INITIALIZED, SoundManagerEvent::LOADING_PROGRESS,
                          SoundManagerEvent::OTHER_SOUND_LOADED, SoundManagerEvent::SOUNDS_PACK_LOADED,
                          SoundClipEvent::VOLUME_CHANGED, SoundClipEvent::MUTE_CHANGED})
            rig.manager->addEventListener(type, [this](Event& e) {
                std::string text = e.type();
                // The pack number or sound type is appended, so tests can tell events of one kind
                // apart: a loaded pack 2 reads "soundPackLoaded:2" and a volume change of type 0
                // reads "sce.volchanged:0".
                if (e.data().has("packNumber")) text += ":" + std::to_string(e.data()["packNumber"].asInt());
                if (e.data().has("_type")) text += ":" + std::to_string(e.data()["_type"].asInt());
                events.push_back(text);
            });
    }
    int count(const std::string& e) const { return int(std::count(events.begin(), events.end(), e)); }
    // Initialises and lets the start-up batch answer.
    void start(const std::string& sounds) {
        // Files have to be served before this call, because the preloaded entries are requested
        // and answered within it.
        rig.initialize("<sounds>" + sounds + "</sounds>");
        rig.settle();
    }
    std::shared_ptr<SoundClip> clip(const std::string& id) {
        // The result is null when no clip is loaded under the id, so tests assert it before they
        // use it.
        return std::dynamic_pointer_cast<SoundClip>(rig.manager->getSound(id));
    }
};

}  // namespace

TEST_F(ManagerFixture, AListThatPreloadsNothingAnnouncesBeforeInitializeReturns) {
    rig.initialize(R"(<sounds><sound id="later" path="a.wav" preload="0"/></sounds>)");
    // No settle has run yet, so both events were sent inside initialize, with the progress first.
    EXPECT_EQ(events, (std::vector<std::string>{"soundmanagerevent.loading_progress", "soundmanagerevent.initialized"}));
    int late = 0;
    rig.manager->addEventListener(SoundManagerEvent::INITIALIZED, [&](Event&) { ++late; });
    rig.settle();
    // A listener added after the announcement hears nothing, since the event is not repeated for
    // latecomers.
    EXPECT_EQ(late, 0);
}

TEST_F(ManagerFixture, EntriesSharingAFileLoadAndDecodeItOnce) {
    rig.serve("s/shared.wav", sound_test::wavOfMs(500));
    start(R"(<sound id="a" path="s/shared.wav" preload="1" volume="0.3"/>
             <sound id="b" path="s/shared.wav" preload="1" volume="0.6"/>)");
    EXPECT_EQ(rig.loop.net.count("s/shared.wav"), 1u);
    ASSERT_TRUE(clip("a") && clip("b"));
    // Both clips hold the same decoded sound, while their volumes come from their own entries.
    EXPECT_EQ(clip("a")->sound(), clip("b")->sound());
    EXPECT_DOUBLE_EQ(clip("b")->length(), 500);
    EXPECT_DOUBLE_EQ(rig.manager->play("a")->loudness(), 0.3);
    EXPECT_DOUBLE_EQ(rig.manager->play("b")->loudness(), 0.6);
    EXPECT_EQ(count("soundmanagerevent.initialized"), 1);
}

TEST_F(ManagerFixture, UnknownAndOnDemandIdsReturnNothingUntilLoaded) {
    platform::log::Capture log;
    rig.serve("s/late.wav", sound_test::wavOfMs(300));
    start(R"(<sound id="late" path="s/late.wav" preload="0" volume="0.5"/>)");
    EXPECT_EQ(rig.manager->playSound("nothing"), nullptr);
    EXPECT_TRUE(log.contains("Sound Cannot play sound nothing. Sound not found."));
    // The first play of an entry with preload 0 starts its load and returns nothing. The volume of
    // 0.9 asked for here is not used when the sound starts later.
    EXPECT_EQ(rig.manager->playSound("late", 0, 0.9), nullptr);
    EXPECT_EQ(rig.manager->playSound("late"), nullptr) << "still loading";
    EXPECT_EQ(rig.audio.activeChannels(), 0u);
    rig.settle();
    EXPECT_EQ(rig.loop.net.count("s/late.wav"), 1u);
    // Two plays were asked for while the file was loading, but only one starts.
    ASSERT_EQ(rig.audio.activeChannels(), 1u) << "the waiting play starts once loaded";
    EXPECT_DOUBLE_EQ(clip("late")->channels().front()->loudness(), 0.5) << "with its own defaults";
}

TEST_F(ManagerFixture, AFailedOnDemandLoadClearsItsWaitSoALaterPlayTriesAgain) {
    platform::log::Capture log;
    // The answers are used up in order: three failures for the first load with its retries, then a
    // success.
    rig.serve("s/flaky.wav", sound_test::wavOfMs(300), {"fail", "fail", "fail", "ok"});
    start(R"(<sound id="flaky" path="s/flaky.wav" preload="0"/>)");
    EXPECT_EQ(rig.manager->playSound("flaky"), nullptr);
    rig.advance(10000, 100);  // the file's own retries
    EXPECT_TRUE(log.contains("s/flaky.wav failed to load"));
    // The failed load no longer blocks the id, so this play asks for the file again. It returns
    // nothing once more, because the file has yet to arrive.
    EXPECT_EQ(rig.manager->playSound("flaky"), nullptr);
    rig.advance(100, 100);
    // Three failed requests and one good one make four. The play that was waiting has started by
    // now, and the next call gets a channel directly.
    EXPECT_EQ(rig.loop.net.count("s/flaky.wav"), 4u);
    EXPECT_EQ(rig.audio.activeChannels(), 1u);
    EXPECT_NE(rig.manager->playSound("flaky"), nullptr);
}

TEST_F(ManagerFixture, PlaybackLimitsStealTheOldestOrRefuse) {
    rig.serve("s/a.wav", sound_test::wavOfMs(1000));
    start(R"(<sound id="steal" path="s/a.wav" preload="1" maxPlaybacks="2"/>
             <sound id="none" path="s/a.wav" preload="1" maxPlaybacks="2" maxPlaybacksBehavior="None"/>)");
    auto s1 = rig.manager->play("steal");
    rig.advance(300);
    auto s2 = rig.manager->play("steal");
    rig.advance(100);
    int completes = 0;
    auto s3 = rig.manager->play("steal", 0, -1, -2, 0, [&] { ++completes; });
    ASSERT_NE(s3, nullptr);
    // At the third play s1 stands at 400 ms and s2 at 100, so s1 gives way and the count stays at
    // two.
    EXPECT_TRUE(s1->ended()) << "the one furthest into its pass";
    EXPECT_FALSE(s2->ended());
    EXPECT_EQ(clip("steal")->numChannels(), 2u);

    auto n1 = rig.manager->play("none");
    auto n2 = rig.manager->play("none");
    // With "None" the play over the limit returns null and leaves both running channels alone.
    EXPECT_EQ(rig.manager->play("none"), nullptr);
    EXPECT_FALSE(n1->ended());
    EXPECT_FALSE(n2->ended());
}

TEST_F(ManagerFixture, GroupsPickVariantsAndLimitThemTogetherOnlyWithParams) {
    rig.serve("s/v.wav", sound_test::wavOfMs(1000));
    // The params entry has no file of its own. It holds the record for the variants whose ids
    // start with its id and a #.
    start(R"(<params id="hit" maxPlaybacks="2" maxPlaybacksBehavior="None" volume="0.4"/>
             <sound id="hit#2" path="s/v.wav" preload="1"/><sound id="hit#1" path="s/v.wav" preload="1"/>
             <sound id="free#a" path="s/v.wav" preload="1"/><sound id="free#b" path="s/v.wav" preload="1"/>)");
    auto h1 = rig.manager->play("hit");
    auto h2 = rig.manager->play("hit");
    ASSERT_TRUE(h1 && h2);
    EXPECT_DOUBLE_EQ(h1->loudness(), 0.4) << "variants play with the group's record";
    EXPECT_EQ(rig.manager->play("hit"), nullptr) << "the limit counts every variant";
    EXPECT_EQ(clip("hit#1")->numChannels() + clip("hit#2")->numChannels(), 2u);
    // Two plays over two variants give one channel each.
    EXPECT_EQ(clip("hit#1")->numChannels(), 1u) << "a group without playBehavior cycles in a fixed order";
    // This group has no params entry and so no common limit. Each variant is held only to its own
    // default of 35 playbacks, which ten plays do not reach.
    for (int i = 0; i < 10; ++i) EXPECT_NE(rig.manager->play("free"), nullptr);
    EXPECT_EQ(clip("free#a")->numChannels() + clip("free#b")->numChannels(), 10u);
    // The group's id stops the channels of all its variants.
    rig.manager->stopSound("hit");
    EXPECT_EQ(clip("hit#1")->numChannels() + clip("hit#2")->numChannels(), 0u);
}

TEST_F(ManagerFixture, TypeVolumeActsLiveAndIsAnnouncedOnce) {
    rig.serve("s/a.wav", sound_test::wavOfMs(1000));
    start(R"(<sound id="fx" path="s/a.wav" preload="1" volume="0.8"/>)");
    auto ch = rig.manager->play("fx");
    rig.manager->setSoundTypeVolume(0, 0.5);
    // The type volume multiplies that of the channel already running: 0.8 * 0.5 = 0.4.
    EXPECT_DOUBLE_EQ(ch->loudness(), 0.4);
    // Setting the same value again changes nothing and sends no second event.
    rig.manager->setSoundTypeVolume(0, 0.5);
    EXPECT_EQ(count("sce.volchanged:0"), 1);
    EXPECT_DOUBLE_EQ(rig.manager->getSoundTypeVolume(0), 0.5);
}

TEST_F(ManagerFixture, TheMusicSwitchSilencesSoundsThatStillRunAndCallBack) {
    rig.serve("s/a.wav", sound_test::wavOfMs(400));
    start(R"(<sound id="fx" path="s/a.wav" preload="1"/><sound id="music" path="s/a.wav" preload="1" type="1"/>)");
    // Both types are set to volume 0 before anything plays. The plays must still get channels and
    // run their course, because callers wait for the callbacks.
    rig.manager->setSoundTypeVolume(1, 0);
    rig.manager->setSoundTypeVolume(0, 0);
    int done = 0, passes = 0;
    auto fx = rig.manager->play("fx", 0, -1, -2, 0, [&] { ++done; });
    auto music = rig.manager->play("music", 0, 1, -2, 0, {}, [&] { ++passes; });
    ASSERT_TRUE(fx && music);
    EXPECT_DOUBLE_EQ(fx->loudness(), 0);
    EXPECT_DOUBLE_EQ(music->loudness(), 0);
    // At 900 ms the effect's single pass of 400 is over. The music has ended passes at 400 and 800
    // and goes on, although its loops argument was 1.
    rig.advance(900);
    EXPECT_EQ(done, 1);
    EXPECT_GE(passes, 2);
    EXPECT_FALSE(music->ended());
}

TEST_F(ManagerFixture, ToggleAndMuteWithAllTypes) {
    // An empty node is enough to initialise the manager without any sounds.
    rig.manager->initialize(pugi::xml_node());
    rig.manager->muteSoundType(1, true);
    // Asking with -1 is true only when every type is muted, and so far only type 1 is.
    EXPECT_FALSE(rig.manager->isSoundTypeMuted(-1));
    rig.manager->toggleSoundType(-1);
    EXPECT_TRUE(rig.manager->isSoundTypeMuted(-1));
    rig.manager->toggleSoundType(-1);
    EXPECT_TRUE(rig.manager->isSoundTypeMuted(-1)) << "-1 mutes every time";
    rig.manager->toggleSoundType(2);
    EXPECT_FALSE(rig.manager->isSoundTypeMuted(2));
    // Type 2 has just been switched back on, and one audible type is enough to make the answer for
    // all types false.
    EXPECT_FALSE(rig.manager->isSoundTypeMuted(-1));
    rig.manager->muteSoundType(-1, false);
    for (int t = 0; t < 3; ++t) EXPECT_FALSE(rig.manager->isSoundTypeMuted(t));
    // Type 0 is announced by both toggles with -1 and by the final unmute. The second toggle
    // counts although the type was muted already; the toggle of type 2 does not touch it.
    EXPECT_EQ(count("sce.mutechanged:0"), 3);
}

TEST_F(ManagerFixture, PauseAllThenResumeAllContinuesFromTheSavedPositions) {
    rig.serve("s/a.wav", sound_test::wavOfMs(2000));
    start(R"(<sound id="fx" path="s/a.wav" preload="1"/><sound id="music" path="s/a.wav" preload="1" type="1"/>)");
    auto fx = rig.manager->play("fx");
    rig.advance(500);
    auto music = rig.manager->play("music");
    rig.advance(200);
    // At this moment the effect has played 700 ms and the music 200.
    rig.manager->pauseAllSounds();
    rig.advance(1000);
    auto between = rig.manager->play("fx");
    rig.advance(300);
    rig.manager->resumeAllSounds();
    // 1300 ms have passed since the pause, and none of them count towards either position.
    EXPECT_DOUBLE_EQ(fx->position(), 700);
    EXPECT_DOUBLE_EQ(music->position(), 200);
    EXPECT_DOUBLE_EQ(between->position(), 300) << "a playback started in between is not affected";
    rig.advance(100);
    // The position moves on by the 100 ms just advanced, so the effect is really running again and
    // not merely holding its saved place.
    EXPECT_DOUBLE_EQ(fx->position(), 800);
}

TEST_F(ManagerFixture, PacksLoadOnRequestEachWithItsOwnBatchAndAnswer) {
    rig.serve("s/p0.wav", sound_test::wavOfMs(200));
    rig.serve("s/p2.wav", sound_test::wavOfMs(200));
    rig.serve("s/p3.wav", sound_test::wavOfMs(200));
    // An entry without a preload attribute belongs to pack 0. That differs from preload="0", which
    // makes a sound load when it is first played.
    start(R"(<sound id="zero" path="s/p0.wav"/><sound id="two" path="s/p2.wav" preload="2"/>
             <sound id="three" path="s/p3.wav" preload="3"/>)");
    // Playing a sound of a pack that is not loaded returns nothing and starts no load, as the
    // request count below confirms.
    EXPECT_EQ(rig.manager->playSound("zero"), nullptr);
    rig.manager->loadOtherSounds();
    rig.settle();
    EXPECT_EQ(rig.loop.net.count("s/p0.wav"), 0u) << "pack 0 loads only by its pack";
    rig.manager->loadSoundsPack(9);
    // A pack without entries is answered inside the call, with no settle in between.
    EXPECT_EQ(count("soundPackLoaded:9"), 1);
    // Both packs are requested before either has answered, and each must still send its own event.
    rig.manager->loadSoundsPack(2);
    rig.manager->loadSoundsPack(3);
    rig.settle();
    EXPECT_EQ(count("soundPackLoaded:2"), 1);
    EXPECT_EQ(count("soundPackLoaded:3"), 1);
    EXPECT_NE(rig.manager->playSound("two"), nullptr);
    EXPECT_NE(rig.manager->playSound("three"), nullptr);
    rig.manager->loadSoundsPack(0);
    rig.settle();
    EXPECT_NE(rig.manager->playSound("zero"), nullptr);
    // The count covers the sounds of all the packs loaded so far.
    EXPECT_EQ(rig.manager->getNumSounds(), 3);
}

TEST_F(ManagerFixture, OtherSoundsLoadTogetherAndThenNothingMoreLoadsOnDemand) {
    rig.serve("s/o1.wav", sound_test::wavOfMs(200));
    rig.serve("s/o2.wav", sound_test::wavOfMs(200));
    start(R"(<sound id="o1" path="s/o1.wav" preload="0"/>)");
    rig.manager->loadOtherSounds();
    rig.settle();
    EXPECT_EQ(count("otherSoundLoaded"), 1);
    EXPECT_NE(rig.manager->playSound("o1"), nullptr);
    rig.manager->loadOtherSounds();
    // Nothing is left to load the second time, yet the event is sent again and at once, so a
    // caller waiting for it is never left hanging.
    EXPECT_EQ(count("otherSoundLoaded"), 2);
    rig.manager->removeSound("o1");
    EXPECT_EQ(rig.manager->playSound("o1"), nullptr);
    rig.settle();
    // The removed sound is not fetched again by the play: the count stays at the one request made
    // before.
    EXPECT_EQ(rig.loop.net.count("s/o1.wav"), 1u);
}

TEST_F(ManagerFixture, AFailedStartUpBatchStillAnnouncesAndNamesTheFiles) {
    platform::log::Capture log;
    rig.serve("s/good.wav", sound_test::wavOfMs(200));
    start(R"(<sound id="good" path="s/good.wav" preload="1"/><sound id="bad" path="s/missing.wav" preload="1"/>)");
    // The missing file does not hold back the announcement, and the good and the bad file share
    // one batch with one progress event.
    EXPECT_EQ(count("soundmanagerevent.initialized"), 1);
    EXPECT_EQ(count("soundmanagerevent.loading_progress"), 1);
    EXPECT_TRUE(log.contains("s/missing.wav"));
    EXPECT_EQ(rig.manager->playSound("bad"), nullptr);
}

TEST_F(ManagerFixture, EntriesWithoutPathAreSkippedAfterTheirDebugLine) {
    platform::log::Capture log;
    rig.serve("s/a.wav", sound_test::wavOfMs(200));
    start(R"(<sound id="first" path="s/a.wav" preload="1"/><sound id="nopath" preload="1"/>)");
    EXPECT_TRUE(log.contains("Sound data <sound id=\"nopath\" preload=\"1\"/> does not contains path!"));
    // The entry without a path is not counted and cannot be played, while the one before it loads
    // as usual.
    EXPECT_EQ(rig.manager->getNumSounds(), 1);
    EXPECT_EQ(rig.manager->playSound("nopath"), nullptr);
}

TEST_F(ManagerFixture, WavFilesOfOtherBitDepthsMakeNoSound) {
    platform::log::Capture log;
    sound_test::WavLayout eight;
    eight.bits = 8;
    eight.channels = 1;
    eight.dataBytes = 800;
    rig.serve("s/eight.wav", sound_test::makeWav(eight));
    // The layout is two channels at 44100 Hz with 32-bit floats. A frame takes 8 bytes, so 44100 *
    // 8 bytes last exactly 1000 ms.
    rig.serve("s/float.wav", sound_test::makeWav(sound_test::WavLayout{2, 44100, 32, 3, 44100 * 8}));
    rig.serve("s/upper.WAV", sound_test::wavOfMs(100));
    start(R"(<sound id="eight" path="s/eight.wav" preload="1"/><sound id="float" path="s/float.wav" preload="1"/>
             <sound id="upper" path="s/upper.WAV" preload="1"/>)");
    EXPECT_TRUE(log.contains("8-bit samples are not played"));
    EXPECT_EQ(rig.manager->playSound("eight"), nullptr);
    ASSERT_NE(clip("float"), nullptr);
    EXPECT_DOUBLE_EQ(clip("float")->length(), 1000);
    ASSERT_NE(clip("upper"), nullptr) << "\"WAV\" goes to the output's own decoder";
    EXPECT_NEAR(clip("upper")->length(), 100, 1);
}

TEST_F(ManagerFixture, LoadingBeforeInitializeThrowsAndUnknownIdsLogOnStopAndRemove) {
    EXPECT_THROW(
        {
            try {
                // EXPECT_THROW checks only the type and drops the exception. The inner block
                // compares its text first and throws it on for the outer check.
                rig.manager->loadSoundsPack(1);
            } catch (const std::exception& e) {
                EXPECT_STREQ(e.what(), "SoundManager isn't initialized. Please call initialize method.");
                throw;
            }
        },
        std::exception);
    EXPECT_THROW(rig.manager->loadOtherSounds(), std::exception);
    rig.manager->initialize(pugi::xml_node());
    platform::log::Capture log;
    // Once the manager is initialised, an unknown id is no error: these three calls only log a
    // line, each naming its own action.
    rig.manager->stopSound("x");
    rig.manager->pauseSound("y");
    rig.manager->removeSound("z");
    EXPECT_TRUE(log.contains("Sound Cannot stop sound x. Sound not found."));
    EXPECT_TRUE(log.contains("Sound Cannot pause sound y. Sound not found."));
    EXPECT_TRUE(log.contains("Sound Cannot remove sound z. Sound not found."));
}

TEST(SoundManagerAlone, WithoutAFileManagerItStillAnnouncesAndLogs) {
    platform::log::Capture log;
    // Without a file manager the entry marked for preloading cannot be fetched. Initialisation
    // must finish all the same, so that a program waiting for the event can go on.
    core::sounds::soundManager::SoundManager manager(nullptr);
    int initialized = 0;
    manager.addEventListener(SoundManagerEvent::INITIALIZED, [&](Event&) { ++initialized; });
    pugi::xml_document doc;
    doc.load_string(R"(<sounds><sound id="a" path="a.wav" preload="1"/></sounds>)");
    manager.initialize(doc);
    EXPECT_EQ(initialized, 1);
    EXPECT_TRUE(log.contains("no file manager"));
    EXPECT_EQ(manager.playSound("a"), nullptr);
}

// A WAV file at another rate is converted whole: a marker in its last 10 ms
// reaches the output, and the sound is as long as the file.
TEST_F(ManagerFixture, WavFilesAtOtherRatesKeepTheirLastSamples) {
    std::string list;
    const int rates[] = {11025, 22050, 48000};
    for (int rate : rates) {
        sound_test::WavLayout w;
        w.channels = 1;
        w.rate = rate;
        // The odd 37 frames keep the length from being a round part of a second: at 11025 Hz the
        // file has 5512 + 37 = 5549 frames.
        const int frames = rate / 2 + 37;  // a little over half a second
        w.dataBytes = uint32_t(frames * 2);
        w.sample = 0;
        std::string bytes = sound_test::makeWav(w);
        // The samples lie at the end of the file, so its size less the data gives the offset of
        // the first one without assuming a header size.
        const size_t data = bytes.size() - w.dataBytes;
        for (int f = frames - rate / 200; f < frames; ++f) {  // the last 5 ms: the marker
            // Samples are little-endian, so the low byte 0x20 comes before the high byte 0x4e.
            bytes[data + size_t(f) * 2] = char(0x20);
            bytes[data + size_t(f) * 2 + 1] = char(0x4e);  // 20000
        }
        const std::string path = "s/r" + std::to_string(rate) + ".wav";
        rig.serve(path, bytes);
        list += "<sound id=\"r" + std::to_string(rate) + "\" path=\"" + path + "\" preload=\"1\"/>";
    }
    start(list);
    for (int rate : rates) {
        SCOPED_TRACE(rate);
        auto c = clip("r" + std::to_string(rate));
        ASSERT_NE(c, nullptr);
        auto pcm = std::dynamic_pointer_cast<platform::audio::PcmSound>(c->sound());
        ASSERT_NE(pcm, nullptr);
        const auto& buffer = *pcm->pcm();
        // The frame count grows with the ratio of the rates. At an output rate of 44100, the 5549
        // frames of the 11025 Hz file become 22196.
        const double expected = double(rate / 2 + 37) * platform::audio::PcmBuffer::RATE / rate;
        EXPECT_NEAR(double(buffer.frames()), expected, 2) << "as long as the file";
        const auto* samples = reinterpret_cast<const int16_t*>(buffer.data());
        // If no loud sample is found this stays at -1, and the check below fails.
        long lastLoud = -1;
        // The output holds two samples per frame, hence the doubled bound here and the halved
        // index below. The threshold of 10000 is half the marker's height, which leaves room for
        // smoothing by the conversion.
        for (size_t i = 0; i < buffer.frames() * 2; ++i)
            if (samples[i] > 10000) lastLoud = long(i / 2);
        // 441 frames are 10 ms at 44100 Hz. A conversion that dropped the end of the file would
        // lose the 5 ms marker and leave no loud sample this late.
        EXPECT_GE(lastLoud, long(expected) - 441) << "the marker in the last 10 ms is there";
    }
}

// 32-bit samples are floats only when the file says so; 32-bit integers, as
// 8- and 24-bit files, are refused with a line naming the file.
TEST_F(ManagerFixture, WavSampleFormsThatArePlayedAndRefused) {
    struct Case {
        const char* id;
        int bits;
        int format;     // 1 integer, 3 float, 0xFFFE extensible
        int subFormat;  // that of an extensible file
        bool played;
    };
    const Case cases[] = {{"int16", 16, 1, 0, true},         {"float32", 32, 3, 0, true},
                          {"extfloat32", 32, 0xFFFE, 3, true}, {"int32", 32, 1, 0, false},
                          {"extint32", 32, 0xFFFE, 1, false}, {"int24", 24, 1, 0, false},
                          {"int8", 8, 1, 0, false}};
    std::string list;
    for (const Case& c : cases) {
        // The size follows the bit depth, so each file holds 4410 frames of two channels and lasts
        // 100 ms. At 24 bits that is 4410 * 2 * 3 = 26460 bytes.
        sound_test::WavLayout w{2, 44100, c.bits, c.format, uint32_t(4410 * 2 * c.bits / 8)};
        // An extensible file needs the longer format block of 40 bytes, since its real sample form
        // is stored in the sub-format there.
        if (c.subFormat) {
            w.fmtSize = 40;
            w.subFormat = c.subFormat;
        }
        rig.serve(std::string("s/") + c.id + ".wav", sound_test::makeWav(w));
        list += std::string("<sound id=\"") + c.id + "\" path=\"s/" + c.id + ".wav\" preload=\"1\"/>";
    }
    // The capture begins before the start, because the refusals are logged while the files are
    // being decoded.
    platform::log::Capture log;
    start(list);
    for (const Case& c : cases) {
        EXPECT_EQ(clip(c.id) != nullptr, c.played) << c.id;
        // A played file must not be named in the log at all, so this checks both that refusals are
        // reported and that no other file is.
        EXPECT_EQ(log.contains(std::string("s/") + c.id + ".wav"), !c.played) << c.id;
        if (c.played) {
            EXPECT_NEAR(clip(c.id)->length(), 100, 1) << c.id;
        }
    }
}

// Effects never take the channel kept for music: with every other channel
// busy, the music still starts, and a further effect gets none.
TEST_F(ManagerFixture, EffectsLeaveAChannelForTheMusic) {
    rig.serve("s/fx.wav", sound_test::wavOfMs(1000));
    rig.serve("s/music.wav", sound_test::wavOfMs(300));
    // The limit of 40 is far above the ten plays below, so it is the output that runs out of
    // channels and not the clip's own limit.
    start(R"(<sound id="fx" path="s/fx.wav" preload="1" maxPlaybacks="40"/>
             <sound id="music" path="s/music.wav" preload="1" type="1"/>)");
    rig.audio.setMaxChannels(8);
    int effects = 0;
    for (int i = 0; i < 10; ++i) {
        auto ch = rig.manager->playSound("fx");
        // A refused play may come back as null or as a channel that has already ended, so only one
        // that is still running is counted.
        effects += ch && !ch->ended();
    }
    EXPECT_EQ(effects, 7) << "one of eight is kept";
    auto music = rig.manager->playSound("music");
    ASSERT_NE(music, nullptr);
    EXPECT_FALSE(music->ended());
    // The music's passes end at 300 and 600 ms while the effects last 1000. Each new pass must
    // therefore keep its channel with the output full, or the music would fall silent.
    rig.advance(650);  // two passes later, the effects still running
    EXPECT_FALSE(music->ended());
    EXPECT_NE(music->channel(), nullptr);
    // Seven effects and the music fill all eight channels.
    EXPECT_EQ(rig.audio.activeChannels(), 8u);
}
