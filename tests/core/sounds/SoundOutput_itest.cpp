// The sound module over the real package on SDL's disk audio driver, and the
// shipped sound list on the headless output.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include <SDL_mixer.h>

#include "core/app/ApplicationContext.h"
#include "core/assets/AssetsModule.h"
#include "core/assets/fileManager/UrlLoading.h"
#include "core/eventbus/EventBusModule.h"
#include "core/poolmanager/PoolManagerModule.h"
#include "core/sounds/SoundManagerEvent.h"
#include "core/sounds/SoundModule.h"
#include "core/sounds/SoundTestSupport.h"
#include "platform/audio/MixerAudio.h"
#include "platform/audio/MixerChannel.h"
#include "platform/audio/MixerSession.h"
#include "support/TempDir.h"

using namespace core;
using core::sounds::soundManager::SoundClip;
using core::sounds::soundManager::SoundManager;

namespace {

pugi::xml_document shippedList() {
    pugi::xml_document doc;
    doc.load_file((std::string(ZINTARO_PACKAGE_DIR) + "/assets/config/sounds.xml").c_str());
    return doc;
}

// The modules the sound module stands on, started through a context, with
// the package as the file root and a private main loop.
struct ModuleRig {
    platform::runtime::LoopQueue& queue;
    platform::tween::Juggler juggler;
    // Holds the address of the juggler above and is itself handed to the modules. Members die in
    // reverse order, so context must stay declared below both.
    sounds::soundManager::utils::JugglerSoundTimeline timeline{&juggler};
    app::ApplicationContext context;
    platform::data::Dict params;

    // Builds the modules without starting them. The first two services, which ManagerRig fills
    // with its file and resource managers, stay null here. DiskOutput passes a null device too and
    // makes its own the current one before start().
    ModuleRig(platform::runtime::LoopQueue& q, platform::audio::AudioDevice* audio) : queue(q) {
        assets::fileManager::UrlLoading::setPackageRoot(ZINTARO_PACKAGE_DIR);
        context.addModule(std::make_shared<poolmanager::PoolManagerModule>());
        context.addModule(std::make_shared<eventbus::EventBusModule>());
        context.addModule(std::make_shared<assets::AssetsModule>());
        context.addModule(std::make_shared<sounds::SoundModule>(
            sounds::soundManager::SoundServices{nullptr, nullptr, audio, &timeline}));
    }
    ~ModuleRig() { context.destroy(); }
    void start() { context.initialize(params); }
    SoundManager* manager() {
        return dynamic_cast<SoundManager*>(context.getRealization<sounds::ISoundManager>());
    }
    // Real time passes: the loop turns and the animation clock follows.
    template <class Done>
    bool runUntil(Done done, int maxMs = 4000) {
        // The condition is tested before the deadline, so one that already holds returns true
        // without a turn. False means maxMs went by with it still unmet.
        auto last = std::chrono::steady_clock::now();
        const auto end = last + std::chrono::milliseconds(maxMs);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            const auto now = std::chrono::steady_clock::now();
            // The juggler takes seconds and gets the time really elapsed, not the nominal 2 ms: a
            // sleep that lasts 5 ms advances it by 0.005.
            juggler.advanceTime(std::chrono::duration<double>(now - last).count());
            last = now;
            queue.runTurn();
        }
        return true;
    }
};

struct DiskOutput : ::testing::Test {
    testsupport::TempDir dir{"zintaro-audio"};
    platform::runtime::LoopQueue queue;
    std::unique_ptr<platform::audio::MixerAudio> audio;
    std::unique_ptr<ModuleRig> rig;
    SoundManager* manager = nullptr;
    int initialized = 0, progress = 0;

    void SetUp() override {
        // SDL reads these variables while it starts its audio, so they must be set before
        // audio->open(). The last argument 1 replaces values already in the environment.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", (dir / "out.raw").c_str(), 1);
        // The output's end reports reach the test's own main loop.
        platform::runtime::LoopQueue::setMain(&queue);
        rig = std::make_unique<ModuleRig>(queue, nullptr);
        audio = std::make_unique<platform::audio::MixerAudio>();
        ASSERT_TRUE(audio->open());
        // With any other driver the samples would not land in out.raw, and the tests that read it
        // would prove nothing.
        ASSERT_EQ(platform::audio::MixerSession::driver(), "disk");
        platform::audio::AudioDevice::setCurrent(audio.get());
        rig->start();
        manager = rig->manager();
        ASSERT_NE(manager, nullptr);
        manager->addEventListener(sounds::SoundManagerEvent::INITIALIZED, [this](platform::events::Event&) { ++initialized; });
        manager->addEventListener(sounds::SoundManagerEvent::LOADING_PROGRESS, [this](platform::events::Event&) { ++progress; });
        auto list = shippedList();
        manager->initialize(list);
        // Loading finishes through turns of the loop. If this assertion fails, the test body is
        // skipped but TearDown still runs.
        ASSERT_TRUE(rig->runUntil([&] { return initialized > 0; }));
    }
    void TearDown() override {
        // Also runs after a failed SetUp or after written(), when both pointers may be empty and
        // reset() does nothing. The modules go before the device they play on; the process-wide
        // pointers are cleared for later tests.
        rig.reset();
        audio.reset();
        platform::audio::AudioDevice::setCurrent(nullptr);
        platform::audio::MixerSession::close();
        platform::runtime::LoopQueue::setMain(nullptr);
    }
    // The samples written so far (the output closed first, so all are flushed).
    std::vector<int16_t> written() {
        // Destroys the rig and the output, so a test calls this last, after the checks on its
        // channels.
        rig.reset();
        audio.reset();
        platform::audio::MixerSession::close();
        std::string raw = testsupport::readFile(dir / "out.raw");
        // Two bytes make one sample and an odd last byte is dropped: 5 bytes give 2 samples.
        std::vector<int16_t> s(raw.size() / 2);
        std::memcpy(s.data(), raw.data(), s.size() * 2);
        return s;
    }
    static int peak(const std::vector<int16_t>& s) {
        int p = 0;
        // Widening to int lets -32768 count as 32768, which int16_t cannot hold. An empty vector
        // gives 0, the same as silence.
        for (int16_t v : s) p = std::max(p, std::abs(int(v)));
        return p;
    }
};

}  // namespace

TEST_F(DiskOutput, TheModuleLoadsTheWholeListInOneBatchAndAnnouncesOnce) {
    EXPECT_EQ(initialized, 1);
    EXPECT_EQ(progress, 1);
    EXPECT_EQ(manager->getNumSounds(), 42);
    EXPECT_EQ(manager->getNumSounds(0), 41);
    EXPECT_EQ(manager->getNumSounds(1), 1);
    auto click = std::dynamic_pointer_cast<SoundClip>(manager->getSound("ButtonClick"));
    ASSERT_NE(click, nullptr);
    EXPECT_GT(click->length(), 10);
}

TEST_F(DiskOutput, AButtonClickWritesSoundToTheOutput) {
    auto ch = manager->play("ButtonClick");
    ASSERT_NE(ch, nullptr);
    ASSERT_TRUE(rig->runUntil([&] { return ch->ended(); }));
    EXPECT_GT(peak(written()), 1000);
}

TEST_F(DiskOutput, TheMusicLoopsPassAfterPass) {
    auto music = std::dynamic_pointer_cast<SoundClip>(manager->getSound("BackgroundMusic"));
    ASSERT_NE(music, nullptr);
    int passes = 0;
    // Starting 120 before the clip's end finishes the first pass quickly. The argument -2 keeps
    // the music looping, and the callback counts finished passes.
    auto ch = manager->play("BackgroundMusic", 0, 1, -2, music->length() - 120, {}, [&] { ++passes; });
    ASSERT_NE(ch, nullptr);
    ASSERT_TRUE(rig->runUntil([&] { return passes >= 1; }));
    EXPECT_FALSE(ch->ended());
    EXPECT_NE(ch->channel(), nullptr) << "the next pass plays";
    // The first pass began near the clip's end, so a small position shows that the next one
    // started from the front.
    EXPECT_LT(ch->position(), 1000);
    EXPECT_EQ(audio->activeChannels(), 1u);
}

TEST_F(DiskOutput, WithTheMusicSwitchOffTheOutputIsSilent) {
    manager->setSoundTypeVolume(1, 0);
    manager->setSoundTypeVolume(0, 0);
    auto click = manager->play("ButtonClick");
    auto music = manager->play("BackgroundMusic", 0, 1, -2);
    ASSERT_TRUE(click && music);
    // A muted click still runs to its end, which makes it the timer here: by then the output has
    // had time to write samples.
    ASSERT_TRUE(rig->runUntil([&] { return click->ended(); }));
    EXPECT_FALSE(music->ended());
    auto samples = written();
    // peak() of an empty file is 0 as well, so the size check proves that silence was really
    // written.
    EXPECT_GT(samples.size(), 1000u);
    EXPECT_EQ(peak(samples), 0);
}

TEST_F(DiskOutput, AStopWithAFadeOutEndsThePlayback) {
    auto music = std::dynamic_pointer_cast<SoundClip>(manager->getSound("BackgroundMusic"));
    music->params()->fadeOut = 0.3;
    auto ch = manager->play("BackgroundMusic");
    // A condition that never holds turns runUntil into a 100 ms wait; its false result is expected
    // and ignored.
    rig->runUntil([] { return false; }, 100);
    manager->stopSound("BackgroundMusic");
    // The loop has not turned since stopSound(), so this tells an immediate stop from a fade,
    // which needs the juggler to advance.
    EXPECT_FALSE(ch->ended()) << "it fades first";
    ASSERT_TRUE(rig->runUntil([&] { return ch->ended(); }));
    EXPECT_EQ(audio->activeChannels(), 0u);
}

TEST(ShippedList, LoadsOnTheHeadlessOutputWithItsCountsAndVolumes) {
    sound_test::ManagerRig rig;
    // Must follow the rig, whose files otherwise come from a fake network; the shipped sounds are
    // to be read from the package root set next.
    core::assets::fileManager::UrlLoading::setCreator({});
    core::assets::fileManager::UrlLoading::setPackageRoot(ZINTARO_PACKAGE_DIR);
    int initialized = 0;
    rig.manager->addEventListener(sounds::SoundManagerEvent::INITIALIZED, [&](platform::events::Event&) { ++initialized; });
    auto list = shippedList();
    rig.manager->initialize(list);
    for (int i = 0; i < 2000 && !initialized; ++i) rig.loop.queue.runTurn();
    ASSERT_EQ(initialized, 1);
    EXPECT_EQ(rig.manager->getNumSounds(-1), 42);
    EXPECT_EQ(rig.manager->getNumSounds(0), 41);
    EXPECT_EQ(rig.manager->getNumSounds(1), 1);
    for (auto [id, volume] : std::vector<std::pair<std::string, double>>{
             {"ButtonClick", 1}, {"TileBounce_2", 0.5}, {"magicGem", 0.5}, {"PowerupPartyBombExplosion1", 0.7},
             {"PowerupWindup", 0.2}, {"BackgroundMusic", 1}})
        EXPECT_DOUBLE_EQ(rig.manager->getSound(id)->volume(), volume) << id;
}

// The music's pass ends on the mixer's thread; before the main loop hears of
// it, a burst of effects takes every channel it can. The next pass still gets
// the channel kept for music, and the music plays on.
TEST_F(DiskOutput, ABurstOfEffectsAtTheEndOfAMusicPassLeavesTheMusicItsChannel) {
    auto music = std::dynamic_pointer_cast<SoundClip>(manager->getSound("BackgroundMusic"));
    ASSERT_NE(music, nullptr);
    int passes = 0;
    auto ch = manager->play("BackgroundMusic", 0, 1, -2, music->length() - 150, {}, [&] { ++passes; });
    ASSERT_NE(ch, nullptr);
    // The end report will wait in the unturned loop, so the end of the pass has to be read from
    // SDL_mixer itself, by channel number.
    auto playing = std::dynamic_pointer_cast<platform::audio::MixerChannel>(ch->channel());
    ASSERT_NE(playing, nullptr);
    // The loop does not turn here, so the end is not yet delivered.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (Mix_Playing(playing->channel()) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_FALSE(Mix_Playing(playing->channel())) << "the pass ended on the mixer";
    int effects = 0;
    for (int i = 0; i < 40; ++i) {
        auto fx = manager->playSound(i % 2 ? "ButtonClick" : "TileBounce_2");
        // A request that got no channel adds nothing. The 40 tries must not be fewer than CHANNELS
        // - RESERVED_FOR_MUSIC, or the count below cannot be reached.
        effects += fx && !fx->ended();
    }
    EXPECT_EQ(effects, platform::audio::MixerSession::CHANNELS - platform::audio::AudioDevice::RESERVED_FOR_MUSIC);
    // Only now does the loop hear of the finished pass, with the effect channels already taken.
    ASSERT_TRUE(rig->runUntil([&] { return passes >= 1; }));
    EXPECT_FALSE(ch->ended()) << "the music plays on";
    EXPECT_NE(ch->channel(), nullptr);
}
