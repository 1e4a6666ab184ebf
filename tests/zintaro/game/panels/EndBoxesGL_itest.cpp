// The end-of-level boxes over a level on a real GL context (SDL's offscreen
// driver on Mesa): each box drawn at texture set 1 (480 x 740) and set 2
// (960 x 1480) looks the same once the larger picture is halved, so no piece
// forgets the texture set's scale. ZINTARO_WRITE_ART=1 writes the pictures to
// docs/art.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "platform/render/Renderer.h"
#include "platform/runtime/GLWindow.h"
#include "platform/texture/BitmapData.h"
#include "support/EndPanelRig.h"
#include "support/TextureSetPictures.h"
#include "zintaro/game/panels/LevelCompleteContent.h"
#include "zintaro/game/panels/LevelFailedContent.h"
#include "zintaro/game/settings/DataAccessor.h"
#include "zintaro/gameplay/board/Board.h"
#include "zintaro/gameplay/board/score/ScoreAggregator.h"
#include "zintaro/utils/SeededRandom.h"

namespace zintaro::game::panels {
namespace {

using platform::texture::BitmapData;
using testsupport::EndPanelRig;
using testsupport::HudRig;

// Turns the rigs' shared renderer off for a scope, also when an ASSERT leaves the test early. The
// destructor sets true whatever the flag was before, so nesting two of these would switch sharing
// back on too soon.
struct NoSharedRenderer {
    NoSharedRenderer() { HudRig::useSharedRenderer = false; }
    ~NoSharedRenderer() { HudRig::useSharedRenderer = true; }
};

const std::string LEVEL = EndPanelRig::level(
    "<_nScore>500</_nScore><_nDoClearBaddies>1</_nDoClearBaddies><_nPowerupCombo_ColRow>2</_nPowerupCombo_ColRow>",
    {100, 200, 300}, "bb@1\n1010\n0101\n1010");

// The box centred on the canvas as the end-of-level panel rests it.
void place(platform::scene::DisplayObject& box, EndPanelRig& rig) {
    // The bounds are taken in the box's own space and their centre becomes the pivot, so
    // setPosition places the middle of the box and not its origin. Bounds from -10 with width 300
    // give a pivot of 140.
    const auto b = box.getBounds(&box);
    box.setPivotX(b.x + b.width / 2);
    box.setPivotY(b.y + b.height / 2);
    box.setPosition(230, 350);
    rig.hud.v().board().content().addChild(box.shared());
}

// Plays one scene in a fresh hidden window of 480 x 740 times the set and returns its picture. A
// window that can't open gives an empty picture and a non-fatal failure, as gtest's fatal
// assertions need a function returning void.
BitmapData draw(int set, const std::function<void(EndPanelRig&)>& scene) {
    const int w = 480 * set, h = 740 * set;
    platform::runtime::GLWindow::Config config;
    config.width = w;
    config.height = h;
    config.hidden = true;
    config.resizable = false;
    config.vsync = false;
    std::string error;
    auto window = platform::runtime::GLWindow::open(config, &error);
    if (!window) {
        ADD_FAILURE() << error;
        return {};
    }
    // Needs the window's GL context, so it comes after the window and, as a later local, is
    // destroyed before it. The rig's inner block ends earlier still, while renderer and context
    // exist; the picture is declared outside to outlast it.
    auto renderer = platform::render::Renderer::createGL();
    BitmapData picture;
    {
        EndPanelRig rig(set, LEVEL, 0, w, h);
        // Static, because setCosmetic is given its address and the object must outlive this call.
        // Reseeding with 7 on each call starts both texture sets on the same random sequence.
        static zintaro::utils::SeededRandom cosmetic;
        cosmetic.reseed(7);
        zintaro::utils::GameRandom::setCosmetic(&cosmetic);
        scene(rig);
        rig.hud.v().board().render(*renderer);
        picture = renderer->screenshot();
    }
    return picture;
}

using testsupport::TextureSetPictures;

TEST(EndBoxesGL, EachBoxLooksTheSameOnBothTextureSets) {
    NoSharedRenderer own;
    struct Scene {
        const char* name;
        std::function<void(EndPanelRig&)> play;
    };
    const std::vector<Scene> scenes = {
        {"endpanel-complete",
         [](EndPanelRig& rig) {
             auto& score = settings::DataAccessor::instance().scoreAggregator();
             for (int i = 0; i < 25; ++i) score.addScoreForDestructibleTile();
             auto box = std::make_shared<LevelCompleteContent>(rig.context());
             place(*box, rig);
             // Two stars up, the bursts spent.
             rig.clockTo(3);
         }},
        {"endpanel-failed",
         [](EndPanelRig& rig) {
             // The player and ad state is set before the box is built. The no-moves scene below
             // leaves currency and ads as the rig has them and passes another reason to the same
             // class.
             rig.player().setHighestLevelCompleted(11);
             rig.player().setNumCurrency(50);
             rig.ads.optInReady = true;
             auto box = std::make_shared<LevelFailedContent>(rig.context(), &rig.goal(), "GAMEOVER_REASON_MOVES_EMPTY");
             place(*box, rig);
         }},
        {"endpanel-no-moves",
         [](EndPanelRig& rig) {
             rig.player().setHighestLevelCompleted(11);
             auto box =
                 std::make_shared<LevelFailedContent>(rig.context(), &rig.goal(), "GAMEOVER_REASON_NO_MATCHABLE_TILES");
             place(*box, rig);
         }},
    };
    for (const auto& s : scenes) {
        SCOPED_TRACE(s.name);
        const BitmapData one = draw(1, s.play);
        const BitmapData two = draw(2, s.play);
        // These are fatal so that an empty picture from a failed draw never reaches the
        // comparison.
        ASSERT_EQ(one.width(), 480);
        ASSERT_EQ(two.width(), 960);
        TextureSetPictures::writeArt(one, std::string(s.name) + "-1x.png");
        TextureSetPictures::writeArt(two, std::string(s.name) + "-2x.png");
        const auto d = TextureSetPictures::compare(one, two);
        RecordProperty(std::string(s.name) + "-mean-difference", std::to_string(d.mean));
        RecordProperty(std::string(s.name) + "-worst-block", std::to_string(d.worstBlock));
        // The mean catches a difference over the whole picture, the block limit a small misplaced
        // piece that the mean would hide: one 32 x 32 block is 1024 of 355200 pixels, so an error
        // of 200 there moves the mean by only about 0.6.
        EXPECT_LT(d.mean, 6) << "mean difference per channel";
        EXPECT_LT(d.worstBlock, 35) << "worst 32 x 32 block";
    }
}

}  // namespace
}  // namespace zintaro::game::panels
