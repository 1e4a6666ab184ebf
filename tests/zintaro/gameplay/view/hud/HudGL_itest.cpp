// The HUD on a real GL context (SDL's offscreen driver on Mesa): three scenes
// drawn at texture set 1 (480 x 740) and set 2 (960 x 1480) look the same once
// the larger picture is halved; the meters' own textures come back after a
// lost context. ZINTARO_WRITE_ART=1 writes the pictures to docs/art.
#include <gtest/gtest.h>

#include <chrono>
#include <algorithm>
#include <cstdlib>
#include <thread>
#include <filesystem>
#include <functional>

#include "platform/render/Renderer.h"
#include "core/assets/AssetsModule.h"
#include "core/assets/resourceManager/ResourceManager.h"
#include "platform/runtime/GLWindow.h"
#include "platform/runtime/LoopQueue.h"
#include "zintaro/utils/SeededRandom.h"
#include "platform/texture/BitmapData.h"
#include "platform/tween/Juggler.h"
#include "support/HudRig.h"
#include "support/TextureSetPictures.h"
#include "zintaro/game/settings/DataAccessor.h"
#include "zintaro/game/settings/levels/LevelParams.h"
#include "zintaro/gameplay/board/Board.h"
#include "zintaro/gameplay/board/events/GameEvent.h"
#include "zintaro/gameplay/board/goals/BoardStats.h"
#include "zintaro/gameplay/board/goals/Goal.h"
#include "zintaro/gameplay/board/powerups/PowerupManager.h"
#include "zintaro/gameplay/board/score/ScoreAggregator.h"
#include "zintaro/gameplay/view/powerups/PowerupMeter.h"
#include "zintaro/gameplay/view/powerups/PowerupMetersView.h"

namespace {

using platform::texture::BitmapData;
using testsupport::HudRig;
using GameEvent = ::zintaro::gameplay::board::events::GameEvent;

// The renderer draws into the window's context. Members are destroyed in reverse order, so with
// the window declared first the renderer goes while that context still exists.
struct GL {
    std::unique_ptr<platform::runtime::GLWindow> window;
    std::unique_ptr<platform::render::Renderer> renderer;
    // The window comes first because createGL() takes none and needs a context to be there
    // already. ADD_FAILURE() does not end the test, so the caller has to act on false.
    bool open(int width, int height) {
        platform::runtime::GLWindow::Config config;
        config.width = width;
        config.height = height;
        config.hidden = true;
        config.resizable = false;
        config.vsync = false;
        std::string error;
        window = platform::runtime::GLWindow::open(config, &error);
        if (!window) {
            ADD_FAILURE() << error;
            return false;
        }
        renderer = platform::render::Renderer::createGL();
        return true;
    }
};

// Switches the rig's shared renderer off while a test draws with its own. The destructor sets
// true, not the value it found, so scopes must not be nested. Declared first in a test, it goes
// last, after the rig and the context.
struct NoSharedRenderer {
    NoSharedRenderer() { HudRig::useSharedRenderer = false; }
    ~NoSharedRenderer() { HudRig::useSharedRenderer = true; }
};

// The thresholds fit the counts hudFrame() sets: 10 of 20 leaves the first meter half full, 12
// against 10 fills the second. Color_2 names no powerup type.
const std::string COLOURS =
    "<Color_0><_nWeight>1</_nWeight><_nPowerupType>Col</_nPowerupType><_nMeterThreshold>20</_nMeterThreshold>"
    "<_nColorDisplayOverride>0</_nColorDisplayOverride></Color_0>"
    "<Color_1><_nWeight>1</_nWeight><_nPowerupType>Row</_nPowerupType><_nMeterThreshold>10</_nMeterThreshold>"
    "<_nColorDisplayOverride>3</_nColorDisplayOverride></Color_1>"
    "<Color_2><_nWeight>1</_nWeight><_nColorDisplayOverride>1</_nColorDisplayOverride></Color_2>";
const std::string LAYOUT = "b01201\n120120\n201201\n012012\n120b20\n201201";
// hudFrame() scores 30, past 10 but short of 50, so one star pops; goalsBox() sets 60, over the
// goal of 40. The string is built during static initialisation, so it must stay below LAYOUT and
// COLOURS.
const std::string LEVEL = HudRig::level(
    LAYOUT, COLOURS,
    "<_nMovesAllowed>18</_nMovesAllowed><GoalCriteria><_nScore>40</_nScore><_nDoClearBaddies>1</_nDoClearBaddies>"
    "</GoalCriteria><StarThresholds><ST_1>10</ST_1><ST_2>50</ST_2><ST_3>100</ST_3></StarThresholds>");

// Writes the cleared-tile count straight into the level data, without clearing a tile, then sends
// the status event to announce it. The slot is the colour's index, 0 for Color_0.
void setCount(HudRig& rig, int slot, int count) {
    auto& board = rig.v().board().board();
    board.levelData()->powerupData().numTilesOfColorIDCleared()[size_t(slot)] = count;
    board.powerupManager().dispatchEventWith(GameEvent::TILES_STATUS_UPDATE);
}

// A HUD frame: a half-full meter, a full one glowing, the star marks with the first popped.
void hudFrame(HudRig& rig) {
    setCount(rig, 0, 10);
    setCount(rig, 1, 12);
    zintaro::game::settings::DataAccessor::instance().scoreAggregator().addOriginalMatchScore(5);  // 30
    HudRig::advanceClock(1.2);
}

// The goals box with the score subgoal done.
void goalsBox(HudRig& rig) {
    auto& stats = *rig.v().board().board().goal()->boardStats();
    stats.setScore(60);
    stats.dispatchEventWith(GameEvent::STATISTICS_UPDATED);
    HudRig::advanceClock(1.0);
}

// The level-complete title flying in.
void titleInFlight(HudRig& rig) {
    rig.v().board().bus().dispatchSceneEventWith(GameEvent::LEVELS_COMPLETED_ANIMATION_STARTED);
    HudRig::advanceClock(0.45);
}

// Window and rig stay in the caller's gl and rig, so a test can go on drawing after the call. If
// the window does not open, the picture is empty and renderer and rig keep their old values, so
// callers must check first.
BitmapData draw(int set, const std::function<void(HudRig&)>& scene, platform::render::Renderer*& renderer, GL& gl,
                std::unique_ptr<HudRig>& rig) {
    const int w = 480 * set, h = 740 * set;
    if (!gl.open(w, h)) return {};
    rig = std::make_unique<HudRig>(set, LEVEL, 0, w, h);
    // The same varied cosmetic stream on both sets, so the bursts match.
    static zintaro::utils::SeededRandom cosmetic;
    // The generator is static because GameRandom is given its address, which must stay valid after
    // the return. It therefore keeps its state between calls and needs a fresh seed for each
    // picture.
    cosmetic.reseed(7);
    zintaro::utils::GameRandom::setCosmetic(&cosmetic);
    rig->v().board().frames(2);
    scene(*rig);
    rig->v().board().render(*gl.renderer);
    renderer = gl.renderer.get();
    return gl.renderer->screenshot();
}

using Difference = testsupport::TextureSetPictures::Difference;
using testsupport::TextureSetPictures;

TEST(HudGL, EachSceneLooksTheSameOnBothTextureSets) {
    NoSharedRenderer scope;
    struct Scene {
        const char* name;
        std::function<void(HudRig&)> play;
    };
    const std::vector<Scene> scenes = {{"hud-frame", hudFrame}, {"hud-goals", goalsBox}, {"hud-title", titleInFlight}};
    for (const auto& s : scenes) {
        SCOPED_TRACE(s.name);
        BitmapData pictures[2];
        for (int set : {1, 2}) {
            GL gl;
            std::unique_ptr<HudRig> rig;
            platform::render::Renderer* renderer = nullptr;
            pictures[set - 1] = draw(set, s.play, renderer, gl, rig);
            // Also stops the test when no window opened: an empty picture does not have this
            // width, so it is neither written nor compared.
            ASSERT_EQ(pictures[set - 1].width(), 480 * set);
            TextureSetPictures::writeArt(pictures[set - 1], std::string(s.name) + "-" + std::to_string(set) + "x.png");
            rig.reset();
        }
        // Art drawn at twice the size, and text laid out at twice the size,
        // differ from the small set only in their finest edges.
        const Difference difference = TextureSetPictures::compare(pictures[0], pictures[1]);
        // Properties go into the test report even when the checks pass. The key holds the scene's
        // name because a repeated key would replace the earlier value.
        RecordProperty(std::string(s.name) + "-mean-difference", std::to_string(difference.mean));
        RecordProperty(std::string(s.name) + "-worst-block", std::to_string(difference.worstBlock));
        // Two limits, because a strong difference in one small spot hardly moves the mean of the
        // whole screen.
        EXPECT_LT(difference.mean, 6.0);
        EXPECT_LT(difference.worstBlock, 35.0) << "no part of the screen looks different";
    }
}

// Runs the main loop until the reloads of a lost context have ended.
void pumpRestore(HudRig& rig) {
    auto* resources = rig.media->media().assets().resources();
    auto& loop = platform::runtime::LoopQueue::main();
    // The bound turns a reload that never ends into a failure instead of a hang.
    for (int i = 0; i < 5000; ++i) {
        loop.runTurn();
        // The queue may still be empty before the reloads have entered it, so the first three
        // turns, i = 0 to 2, do not count as finished.
        if (resources->loadingQueue().empty() && i > 2) return;
        if (!loop.pendingTasks()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ADD_FAILURE() << "the lost context's reloads did not end";
}

TEST(HudGL, TheMetersFillComesBackAfterALostContext) {
    NoSharedRenderer scope;
    GL gl;
    std::unique_ptr<HudRig> rig;
    platform::render::Renderer* renderer = nullptr;
    const BitmapData before = draw(1, hudFrame, renderer, gl, rig);
    // After a failed draw() both renderer and rig are null, and the lines below go through them.
    ASSERT_FALSE(before.empty());
    auto* meter = rig->v().meters().powerupMeters()[0].get();
    ASSERT_TRUE(meter->hasFill());
    const auto area = meter->getBounds(nullptr);
    auto differing = [&](const BitmapData& a, const BitmapData& b) {
        int n = 0;
        for (int y = int(area.y); y < int(area.bottom()); ++y)
            for (int x = int(area.x); x < int(area.right()); ++x) n += a.getPixel32(x, y) != b.getPixel32(x, y);
        return n;
    };
    renderer->simulateContextLoss(&rig->v().board().stage());
    pumpRestore(*rig);
    rig->v().board().render(*renderer);
    const BitmapData after = renderer->screenshot();
    // The rig's clock is not advanced between the two pictures, so not a single pixel of the
    // meter's area may differ.
    EXPECT_EQ(differing(before, after), 0) << "the meter is drawn as before the loss";
    // The half-full meter's fill was drawn: emptied, the meter looks different.
    setCount(*rig, 0, 0);
    HudRig::advanceClock(0.5);
    rig->v().board().render(*renderer);
    // More than a tenth of the area has to change. This rules out that the two equal pictures
    // above both showed an empty meter.
    EXPECT_GT(differing(after, renderer->screenshot()), int(area.width * area.height * 0.1));
    rig.reset();
}

}  // namespace
