// The particle container over the package's sixteen files: every key
// configured, bursts swept wherever they were added, borrowed systems, two
// containers side by side, and what is skipped with one log line.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/app/ApplicationContext.h"
#include "core/assets/fileManager/FileManager.h"
#include "core/assets/fileManager/UrlLoading.h"
#include "core/assets/textureManager/ITextureManager.h"
#include "platform/log/Log.h"
#include "platform/runtime/LoopQueue.h"
#include "support/TempDir.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/tween/Juggler.h"
#include "support/ViewRig.h"
#include "zintaro/gameplay/view/effects/EffectsManager.h"
#include "zintaro/gameplay/view/effects/particles/ParticleEffectType.h"
#include "zintaro/gameplay/view/effects/particles/ParticleEffectsContainer.h"
#include "zintaro/gameplay/view/effects/particles/ParticleOptions.h"

namespace zintaro::gameplay::view::effects::particles {
namespace {

using testsupport::SharedMedia;
using testsupport::ViewRig;

// Exercises the particle container and the options it reads its configurations from. Creating an
// effect starts a system, adds it to the container's list and places it in one of its layers or in
// a parent given by the caller. The systems then run on the process-wide Juggler, while the
// container's update removes the finished ones, so a test must advance the clock and sweep to see
// a burst disappear. Missing configurations give null and one log line. The last test swaps the
// shipped files for damaged ones through a file manager of its own.
std::shared_ptr<ParticleEffectsContainer> container() {
    auto c = std::make_shared<ParticleEffectsContainer>(&SharedMedia::media().context());
    c->initialize();
    return c;
}

// Frames of the animation clock with a sweep after each.
void run(ParticleEffectsContainer& c, double seconds) {
    // The clock moves first, so particles that die in a frame are swept in that same frame. The
    // container is given a fixed 33 whatever the clock step.
    for (double t = 0; t < seconds; t += 1.0 / 60) {
        platform::tween::Juggler::main().advanceTime(1.0 / 60);
        c.update(33);
    }
}

// The main Juggler is shared by the whole process. Purging it at both ends keeps systems left over
// from one test from running in the next. Declared first in a test, it is destroyed last, after
// the containers made there.
struct ClockScope {
    ClockScope() { platform::tween::Juggler::main().purge(); }
    ~ClockScope() { platform::tween::Juggler::main().purge(); }
};

TEST(ParticleEffects, EveryKeyIsConfiguredFromThePackageFiles) {
    // Prepares the shared media before the capture starts, so that messages from loading it do not
    // count against the options.
    SharedMedia::media();
    platform::log::Capture log;
    ParticleOptions options(&SharedMedia::media().context());
    options.initialize();
    EXPECT_FALSE(log.contains("particles")) << "the shipped files read without a fault or clamp";
    for (const auto& [key, file] : ParticleEffectType::FILES) {
        auto config = options.getParticleOptions(key);
        ASSERT_NE(config, nullptr) << key;
        EXPECT_FALSE(config->frames.empty()) << key;
        EXPECT_EQ(config->fileName, "assets/config/particles/" + std::string(file));
        // A negative duration means emitting without end. Only these three keys may have one; a
        // burst with one would not finish by itself and so would not be swept.
        const bool endless = key == ParticleEffectType::INTRO_IDLE || key == ParticleEffectType::POWERUP_TRAIL ||
                             key == ParticleEffectType::BLACK_HOLE_PREDICTION;
        EXPECT_EQ(config->duration < 0, endless) << key;
    }
    // A key without a file gives null, with no fallback to another colour.
    EXPECT_EQ(options.getParticleOptions("tile-break-orange"), nullptr);
    options.destroy();
    // Every listed key was found in the loop above, so null here shows that destroy has dropped
    // the configurations.
    EXPECT_EQ(options.getParticleOptions(ParticleEffectType::STARS), nullptr);
}

TEST(ParticleEffects, EveryBurstEndsAndIsSweptEvenInAnotherParent) {
    ClockScope clock;
    auto c = container();
    auto other = std::make_shared<platform::scene::Sprite>();
    // The order matters for the checks below: 0 to 4 are tile breaks, 5 to 10 obstacles, 11 the
    // stars in the other parent and 12 the big stars. The shared pointers keep the systems
    // readable after they are swept.
    std::vector<std::shared_ptr<platform::particles::ParticleSystem>> bursts;
    for (auto colour : {"green", "blue", "yellow", "purple", "red"}) bursts.push_back(c->createTileBreakEffect(10, 20, colour));
    for (auto key : {ParticleEffectType::CHAIN_BREAK, ParticleEffectType::GEM_BREAK, ParticleEffectType::GLASS_BREAK,
                     ParticleEffectType::LIANA_BREAK, ParticleEffectType::MASK_BREAK, ParticleEffectType::STONE_BREAK})
        bursts.push_back(c->createObstacleBreakEffect(10, 20, key));
    bursts.push_back(c->createStarsEffect(5, 6, other.get()));
    bursts.push_back(c->createBigStarsEffect(5, 6));
    for (const auto& b : bursts) {
        ASSERT_NE(b, nullptr);
        // Effects lie over the board, so they must not catch touches meant for what is beneath
        // them.
        EXPECT_FALSE(b->touchable());
        EXPECT_TRUE(b->isEmitting());
    }
    EXPECT_EQ(bursts[11]->parent(), other.get());
    EXPECT_TRUE(c->contains(bursts[0].get()));
    EXPECT_EQ(bursts[0]->parent(), c->normalLayer()) << "tile breaks blend normally";
    EXPECT_EQ(bursts[12]->parent(), c->additiveLayer()) << "big stars add light";
    EXPECT_FLOAT_EQ(bursts[0]->emitterX(), 10);
    EXPECT_FLOAT_EQ(bursts[0]->emitterY(), 20);
    run(*c, 0.1);
    // Sweeps have already run, but all 13 bursts are still listed: only finished systems may be
    // taken.
    EXPECT_EQ(c->activeSystems().size(), bursts.size());
    run(*c, 3);
    EXPECT_TRUE(c->activeSystems().empty());
    for (const auto& b : bursts) {
        EXPECT_EQ(b->parent(), nullptr);
        EXPECT_TRUE(b->isDisposed());
    }
    // The stars were added to a parent outside the container, and the sweep must detach them there
    // too.
    EXPECT_EQ(other->numChildren(), 0);
    c->dispose();
}

TEST(ParticleEffects, ABurstNobodySweepsStaysListedUntilDispose) {
    ClockScope clock;
    auto c = container();
    auto other = std::make_shared<platform::scene::Sprite>();
    auto stars = c->createStarsEffect(0, 0, other.get());
    ParticleEffectsContainer* raw = c.get();
    // Five seconds of clock without any sweep: the burst finishes but stays in the list, because
    // only the container's update takes it out.
    for (int i = 0; i < 300; ++i) platform::tween::Juggler::main().advanceTime(1.0 / 60);
    EXPECT_TRUE(stars->isComplete());
    ASSERT_EQ(raw->activeSystems().size(), 1u);
    c->update(33);
    EXPECT_TRUE(raw->activeSystems().empty()) << "gone at the first sweep after its last particle died";

    // A second burst is still running when the container is disposed, which unlike a sweep does
    // not wait for the last particle.
    auto running = c->createStarsEffect(0, 0, other.get());
    c->dispose();
    EXPECT_TRUE(running->isDisposed()) << "dispose releases what is still running in another parent";
    EXPECT_EQ(other->numChildren(), 0);
    // Creating on a disposed container gives null, with or without a parent, so callers must check
    // the result.
    EXPECT_EQ(c->createStarsEffect(1, 1), nullptr);
    EXPECT_EQ(c->createBigStarsEffect(1, 1, other.get()), nullptr);
}

TEST(ParticleEffects, DisposingOneContainerLeavesAnothersEffectsRunning) {
    ClockScope clock;
    auto title = container();
    auto levels = container();
    auto idle = levels->introScreenIdle();
    ASSERT_NE(idle, nullptr);
    EXPECT_FLOAT_EQ(idle->emitterX(), 320);
    EXPECT_FLOAT_EQ(idle->emitterY(), 0);
    // Both containers now have an idle effect on the same clock. Disposing one must remove its own
    // system and not clear the clock for the other.
    title->introScreenIdle();
    run(*levels, 1);
    title->dispose();
    // The count is taken after the other container is gone. Another second must not lower it,
    // which it would if the system had stopped emitting and its particles had died.
    const int before = idle->numParticles();
    run(*levels, 1);
    EXPECT_TRUE(idle->isEmitting());
    EXPECT_GE(idle->numParticles(), before);
    EXPECT_EQ(levels->activeSystems().size(), 1u);
    levels->dispose();
}

TEST(ParticleEffects, ABorrowedSystemReleasedByItsBorrowerIsNotTouchedAgain) {
    ClockScope clock;
    auto c = container();
    auto trail = c->createPowerupTrailEffect();
    ASSERT_NE(trail, nullptr);
    EXPECT_FLOAT_EQ(trail->emitterX(), 0);
    run(*c, 0.2);
    EXPECT_GT(trail->numParticles(), 0);
    // The borrower hands the system back by pointer; the container disposes it at once, with its
    // particles, and takes it off the list.
    c->releaseSystem(trail.get());
    EXPECT_TRUE(trail->isDisposed());
    EXPECT_EQ(trail->numParticles(), 0);
    EXPECT_TRUE(c->activeSystems().empty());
    // A sweep and a dispose after the release must both cope with the system being gone, so
    // nothing may still refer to it.
    c->update(33);
    c->dispose();
}

TEST(ParticleEffects, KeysWithoutAConfigurationAreSkippedWithOneLogLine) {
    ClockScope clock;
    auto c = container();
    platform::log::Capture log;
    // Three rounds ask for the same keys, and each key may be logged just once. The colour passed
    // to createTileBreakEffect gets the prefix tile-break- to form its key.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(c->createTileBreakEffect(0, 0, "orange"), nullptr);
        EXPECT_EQ(c->createTileBreakEffect(0, 0, "white"), nullptr);
        EXPECT_EQ(c->createObstacleBreakEffect(0, 0, "no-such-key"), nullptr);
    }
    EXPECT_EQ(log.count("\"tile-break-orange\""), 1u);
    EXPECT_EQ(log.count("\"tile-break-white\""), 1u);
    EXPECT_EQ(log.count("\"no-such-key\""), 1u);
    EXPECT_TRUE(c->activeSystems().empty());
    c->dispose();

    // A container before initialize has no options and starts nothing.
    ParticleEffectsContainer bare(&SharedMedia::media().context());
    EXPECT_FALSE(bare.hasOptions());
    EXPECT_EQ(bare.createStarsEffect(0, 0), nullptr);
}

}  // namespace
}  // namespace zintaro::gameplay::view::effects::particles

namespace zintaro::gameplay::view::effects::particles {
namespace {

// The options over a package folder of its own: the shared atlas, and files
// read from `dir` into a file manager of their own.
struct OddPackage {
    // The folder is temporary and private to the package, so damaged files can be written without
    // touching the shipped ones.
    testsupport::TempDir dir{"zintaro-particles"};
    ::core::assets::fileManager::FileManager files;
    ::core::app::ApplicationContext context;
    boardview::Realizations services;

    OddPackage() {
        // The shared atlas must exist before its texture manager is handed to the services below.
        testsupport::SharedMedia::media();
        files.initialize();
        services.addRealization<::core::assets::fileManager::IFileManager>(&files);
        // Uses the real atlas, so picture names in the copied files resolve and only the altered
        // files can fail.
        services.addRealization<::core::assets::textureManager::ITextureManager>(
            testsupport::SharedMedia::textures());
        context.setRealizationProvider(&services);
    }
    // Loads every file of the folder's particle directory that exists.
    void load() {
        // The package root is global. It points at the temporary folder only while the files load
        // and is put back afterwards, so other tests read the shipped package again.
        const auto root = ::core::assets::fileManager::UrlLoading::packageRoot();
        ::core::assets::fileManager::UrlLoading::setPackageRoot(dir.path());
        int pending = 0;
        std::vector<::core::assets::fileManager::IFilePtr> loaded;
        for (const auto& [key, name] : ParticleEffectType::FILES) {
            const std::string path = "assets/config/particles/" + std::string(name);
            // Files a test left out are not requested at all; the options later report them as not
            // loaded.
            if (!std::filesystem::exists(dir / path)) continue;
            auto f = files.createFileFromFileInfo(files.createFileInfo(path));
            // Counted before load is called, so a result that arrives during the call still brings
            // the counter back to zero.
            ++pending;
            f->addEventListener("complete", [&pending](platform::events::Event&) { --pending; });
            // A failed file also counts as finished, otherwise the wait below would run to its
            // limit.
            f->addEventListener("error", [&pending](platform::events::Event&) { --pending; });
            f->load();
            // Keeps a reference to each file while its loading is under way.
            loaded.push_back(f);
        }
        // Results arrive through the loop queue, so it is turned by hand until nothing is pending.
        // The limit stops the test from hanging.
        for (int i = 0; pending > 0 && i < 100000; ++i) platform::runtime::LoopQueue::main().runTurn();
        ::core::assets::fileManager::UrlLoading::setPackageRoot(root);
    }
};

TEST(ParticleEffects, MissingBrokenOrAbsurdFilesAreNamedAndTheRestStillWorks) {
    OddPackage pkg;
    const std::string shipped = std::string(ZINTARO_PACKAGE_DIR) + "/assets/config/particles/";
    // Copies the shipped files except four. Three of those are written below in a damaged form,
    // and stars.xml stays absent.
    for (const auto& [key, name] : ParticleEffectType::FILES) {
        if (name == "stars.xml" || name == "glass-break.xml" || name == "gem-break.xml" || name == "mask-break.xml") continue;
        pkg.dir.write("assets/config/particles/" + std::string(name), testsupport::readFile(shipped + std::string(name)));
    }
    pkg.dir.write("assets/config/particles/glass-break.xml", "<particleEmitterConfig><maxParticles value=");
    // Readable XML with values out of range: maxParticles must come down to the limit and the size
    // of -4 must go up to 0, each with a log line, while the configuration itself is kept.
    pkg.dir.write("assets/config/particles/gem-break.xml",
                  "<particleEmitterConfig><maxParticles value=\"99999999\"/><startParticleSize value=\"-4\"/>"
                  "<duration value=\"0.1\"/><animation><firstFrame value=\"particleGem1\"/></animation>"
                  "</particleEmitterConfig>");
    // Well-formed XML whose picture is not in the atlas. Without a frame there is nothing to draw,
    // so the whole key is refused.
    pkg.dir.write("assets/config/particles/mask-break.xml",
                  "<particleEmitterConfig><animation><firstFrame value=\"nothingLikeThis1\"/></animation>"
                  "</particleEmitterConfig>");
    // The files must be in the file manager before the options initialize, as that is where the
    // options look for them.
    pkg.load();
    platform::log::Capture log;
    ParticleOptions options(&pkg.context);
    options.initialize();
    EXPECT_EQ(options.getParticleOptions(ParticleEffectType::STARS), nullptr);
    EXPECT_TRUE(log.contains("assets/config/particles/stars.xml is not loaded"));
    EXPECT_EQ(options.getParticleOptions(ParticleEffectType::GLASS_BREAK), nullptr);
    EXPECT_TRUE(log.contains("assets/config/particles/glass-break.xml: not XML"));
    EXPECT_EQ(options.getParticleOptions(ParticleEffectType::MASK_BREAK), nullptr);
    EXPECT_TRUE(log.contains("particle picture \"nothingLikeThis1\" is not in the atlas"));
    auto gem = options.getParticleOptions(ParticleEffectType::GEM_BREAK);
    ASSERT_NE(gem, nullptr) << "clamped, not refused";
    EXPECT_EQ(gem->maxParticles, platform::particles::ParticleConfig::MAX_PARTICLES);
    EXPECT_EQ(gem->startParticleSize, 0);
    EXPECT_TRUE(log.contains("assets/config/particles/gem-break.xml: maxParticles"));
    EXPECT_TRUE(log.contains("assets/config/particles/gem-break.xml: startParticleSize"));
    // An untouched file next to the damaged ones still gives its configuration.
    EXPECT_NE(options.getParticleOptions(ParticleEffectType::STONE_BREAK), nullptr);

    // A container on these files skips the refused ones once each and plays the rest.
    ClockScope clock;
    auto c = std::make_shared<ParticleEffectsContainer>(&pkg.context);
    c->initialize();
    // Drops the messages logged while the options and the container read the files, so the count
    // below covers only the two attempts to create stars.
    log.clear();
    EXPECT_EQ(c->createStarsEffect(0, 0), nullptr);
    EXPECT_EQ(c->createStarsEffect(0, 0), nullptr);
    EXPECT_EQ(log.count("\"stars\""), 1u);
    EXPECT_NE(c->createObstacleBreakEffect(0, 0, ParticleEffectType::STONE_BREAK), nullptr);
    c->dispose();
}

}  // namespace
}  // namespace zintaro::gameplay::view::effects::particles
