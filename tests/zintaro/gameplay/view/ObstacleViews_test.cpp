// Views of the obstacle kinds, the glass, black holes through their cycle and
// liana seeds.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "platform/particles/ParticleSystem.h"
#include "platform/texture/Texture.h"
#include "support/ViewRig.h"
#include "zintaro/gameplay/board/Board.h"
#include "zintaro/gameplay/board/tiles/BlackHoleState.h"
#include "zintaro/gameplay/board/tiles/BlackHoleTile.h"
#include "zintaro/gameplay/board/tiles/GlassSpace.h"
#include "zintaro/gameplay/board/tiles/Tile.h"
#include "zintaro/gameplay/view/board/BoardView.h"
#include "zintaro/gameplay/view/board/enviroment/IceEnviromentView.h"
#include "zintaro/gameplay/view/board/tiles/BlackHoleTileView.h"
#include "zintaro/gameplay/view/board/tiles/DestructibleTileView.h"
#include "zintaro/gameplay/view/board/tiles/GlassSpaceView.h"
#include "zintaro/gameplay/view/board/tiles/TilePowerupView.h"
#include "zintaro/gameplay/view/board/tiles/TileView.h"
#include "zintaro/gameplay/view/board/tiles/TileViewFactory.h"
#include "zintaro/gameplay/view/effects/EffectsManager.h"
#include "zintaro/gameplay/view/effects/SimpleAnimatedSprite.h"
#include "zintaro/gameplay/view/effects/particles/ParticleEffectsContainer.h"

namespace zintaro::gameplay::view::board::tiles {
namespace {

using testsupport::SharedMedia;
using testsupport::ViewRig;
namespace model = ::zintaro::gameplay::board;
using model::tiles::BlackHoleState;

// A null image counts as not showing, so a false result means either nothing drawn or another
// picture. The match is on the texture the shared media returns for the region name, not on size
// or position.
bool shows(const platform::scene::Image* image, const std::string& region) {
    return image && image->texture() == SharedMedia::media().region(region);
}

// The bursts (by file) that started, watched on every frame; take() hands
// out those since the last call.
struct Bursts {
    std::set<std::shared_ptr<const platform::particles::ParticleSystem>> seen;  // held, so no address comes back
    std::vector<std::string> fresh;
    void note(ViewRig& rig) {
        for (const auto& s : rig.v().effects().particles()->activeSystems())
            if (seen.insert(s).second) {
                // The name is cut after its last slash. Without a slash rfind() gives npos, npos +
                // 1 wraps to 0 and the whole name is kept.
                const auto& f = s->config().fileName;
                fresh.push_back(f.substr(f.rfind('/') + 1));
            }
    }
    // The obstacle bursts among them (tile breaks left out).
    std::vector<std::string> take(ViewRig& rig) {
        // Looking once more here catches a burst started by a direct model call such as
        // takeOneDamage(), with no frame run in between.
        note(rig);
        std::vector<std::string> out;
        // exchange() empties the list as it is read, so the next take() starts from nothing; a
        // tile-break name skipped here is dropped for good.
        for (auto& f : std::exchange(fresh, {}))
            if (f.rfind("tile-break-", 0) != 0) out.push_back(f);
        return out;
    }
    // note() runs after each frame because a short burst may end before the board comes to rest.
    // The loop stops at rest, or after 1200 frames without reporting a failure, so the checks that
    // follow must show whether the board got there.
    void settle(ViewRig& rig) {
        for (int i = 0; i < 1200; ++i) {
            rig.v().frame();
            note(rig);
            if (rig.v().atRest()) return;
        }
    }
};

TEST(ObstacleViews, EachTileKindGetsItsView) {
    // The first text row is row 0, so b, g, x and h stand at (0, 0) to (3, 0). The divisible tile
    // is a plain 0 in the layout at (0, 3) and becomes divisible through its SpecificTiles entry.
    ViewRig rig(ViewRig::level("bgxh\n0101\n1010\n0101", 2, "<SpecificTiles><Tile col=\"0\" row=\"3\" color=\"0\" isDivisible=\"1\"/></SpecificTiles>"));
    auto& bv = rig.v().boardView();
    auto& g = rig.v().board().grid();
    struct Case {
        int col, row;
        const std::type_info& type;
    };
    const Case cases[] = {{0, 0, typeid(BaddieTileView)}, {1, 0, typeid(MagicGemTileView)},
                          {2, 0, typeid(DestructibleTileView)}, {3, 0, typeid(BlackHoleTileView)},
                          {0, 3, typeid(DivisibleTileView)}, {1, 1, typeid(TileView)}};
    for (const auto& c : cases) {
        auto* view = bv.viewOf(g.getTileAt(c.col, c.row));
        ASSERT_NE(view, nullptr) << c.col << "," << c.row;
        // typeid compares the exact dynamic type, so a plain TileView made for the baddie fails,
        // and so does a subclass made for (1, 1). The null check above matters, as typeid on a
        // dereferenced null pointer throws.
        EXPECT_EQ(typeid(*view), c.type) << c.col << "," << c.row;
    }
    EXPECT_TRUE(shows(bv.viewOf(g.getTileAt(0, 0))->bodyImage(), "baddieTile1"));
    EXPECT_TRUE(shows(bv.viewOf(g.getTileAt(1, 0))->bodyImage(), "magicGemTile1"));
    EXPECT_TRUE(shows(bv.viewOf(g.getTileAt(2, 0))->bodyImage(), "destructibleTile1"));
    EXPECT_EQ(TileViewFactory::createHangTileView(nullptr, &SharedMedia::media().context()), nullptr);
}

TEST(ObstacleViews, AWallShowsEachStrengthWithABurstAndLeavesWithTheLastHit) {
    // The y wall starts with the picture for strength 3 and takes three hits: 3 to 2, 2 to 1, then
    // gone.
    ViewRig rig(ViewRig::level("y000\n1111\n2222\n3333", 4));
    auto& g = rig.v().board().grid();
    auto* wall = g.getTileAt(0, 0);
    auto* view = rig.v().boardView().viewOf(wall);
    // The shared handle keeps the view alive after the board drops it, so parent() and
    // isDisposed() can still be read at the end.
    auto keep = view->shared();
    Bursts bursts;
    EXPECT_TRUE(bursts.take(rig).empty()) << "the first body plays no burst";
    EXPECT_TRUE(shows(view->bodyImage(), "destructibleTile3"));
    EXPECT_EQ(view->powerupView()->icon(), nullptr);
    rig.v().tap(1, 0);  // the row's group hits its neighbour wall
    bursts.settle(rig);
    EXPECT_EQ(bursts.take(rig), (std::vector<std::string>{"stone-break.xml"}));
    EXPECT_TRUE(shows(view->bodyImage(), "destructibleTile2"));
    for (int hit = 0; hit < 2; ++hit) {
        ASSERT_TRUE(rig.v().tap(1, 0));
        bursts.settle(rig);
        EXPECT_EQ(bursts.take(rig), (std::vector<std::string>{"stone-break.xml"})) << "hit " << hit + 2;
    }
    EXPECT_EQ(view->parent(), nullptr) << "gone with the last hit";
    EXPECT_TRUE(view->isDisposed());
}

TEST(ObstacleViews, GlassShowsItsStrengthAndBurstsOnlyWhileItHadSome) {
    ViewRig rig(ViewRig::level("0000\n1111\n2222\n3333", 4, "<_gGlassSpaces>S.s.</_gGlassSpaces>"));
    auto& bv = rig.v().boardView();
    // The layer has one view per character of the glass text, the dots included, so child 0 is the
    // S and child 1 is the first dot.
    ASSERT_EQ(bv.hangTilesLayer()->numChildren(), 4);
    auto* strong = dynamic_cast<GlassSpaceView*>(bv.hangTilesLayer()->getChildAt(0));
    auto* none = dynamic_cast<GlassSpaceView*>(bv.hangTilesLayer()->getChildAt(1));
    ASSERT_TRUE(strong && none);
    EXPECT_FALSE(strong->touchable());
    EXPECT_TRUE(shows(strong->bodyImage(), "glassSpace2"));
    EXPECT_EQ(none->bodyImage(), nullptr) << "strength 0 draws nothing";
    const double d = rig.v().board().grid().properties().tileDiameter;
    // Measured in the view's own coordinates, so the place on the board plays no part. A width of
    // 0.97 d centred on d / 2 leaves 0.015 d free on either side.
    const auto b = strong->body()->getBounds(strong);
    EXPECT_NEAR(b.width, 0.97 * d, 1e-3);
    EXPECT_NEAR(b.x + b.width / 2, d / 2, 1e-3);

    auto* glass = strong->glass();
    auto* empty = none->glass();
    Bursts bursts;
    glass->takeOneDamage();
    EXPECT_TRUE(shows(strong->bodyImage(), "glassSpace1"));
    EXPECT_EQ(bursts.take(rig), (std::vector<std::string>{"glass-break.xml"}));
    empty->takeOneDamage();
    EXPECT_TRUE(bursts.take(rig).empty()) << "a hit on strength 0 plays nothing";
    EXPECT_EQ(none->bodyImage(), nullptr);
    glass->takeOneDamage();
    EXPECT_EQ(strong->bodyImage(), nullptr);
    EXPECT_EQ(bursts.take(rig), (std::vector<std::string>{"glass-break.xml"}));
    EXPECT_EQ(strong->parent(), bv.hangTilesLayer()) << "the emptied view stays in its layer";
}

struct HoleCase {
    const char* what;
    std::string layout;
    int col, row;
    float emitterDx, emitterDy;  // in cells from the hole's centre
    float gravityX, gravityY;    // in cells
};

TEST(ObstacleViews, ABlackHoleWarnsWithAStreamFromTheFarEndOfItsRun) {
    // Gravity is three cells per cell of run, pointing against the emitter offset: two tiles to
    // the left give -2 and +6, one tile below gives +1 and -3.
    const HoleCase cases[] = {
        {"strength 2, the two tiles to its left", "00H00\n11111\n22222", 2, 0, -2, 0, 6, 0},
        {"strength 1, the tile below", "h\n0\n0", 0, 0, 0, 1, 0, -3},
    };
    for (const auto& c : cases) {
        ViewRig rig(ViewRig::level(c.layout, 3));
        auto& g = rig.v().board().grid();
        auto* hole = dynamic_cast<model::tiles::BlackHoleTile*>(g.getTileAt(c.col, c.row));
        ASSERT_NE(hole, nullptr) << c.what;
        auto* view = dynamic_cast<BlackHoleTileView*>(rig.v().boardView().viewOf(hole));
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(shows(view->bodyImage(), "blackHoleInvisible"));
        EXPECT_EQ(view->backImage(), nullptr);
        EXPECT_FALSE(view->spinning());

        // Calling onMoveCompleted() by hand moves the hole on by one state without a player's
        // move, so each look can be checked by itself.
        hole->onMoveCompleted(&g);  // warning
        ASSERT_EQ(hole->currentState(), BlackHoleState::INACTIVE_STATE);
        EXPECT_TRUE(shows(view->bodyImage(), "blackHoleActive"));
        EXPECT_TRUE(shows(view->backImage(), "blackHoleInvisible"));
        EXPECT_TRUE(view->spinning()) << c.what;
        auto* stream = view->prediction();
        ASSERT_NE(stream, nullptr) << c.what;
        const double d = g.properties().tileDiameter;
        // The board's corner is at (16, 112) and 0.5 picks the middle of a cell. For the hole at
        // column 2 that is 16 + 2.5 d, and an offset of -2 d puts the emitter at 16 + 0.5 d, the
        // middle of column 0.
        const float cx = float(16 + (c.col + 0.5) * d), cy = float(112 + (c.row + 0.5) * d);
        EXPECT_FLOAT_EQ(stream->emitterX(), cx + c.emitterDx * float(d)) << c.what;
        EXPECT_FLOAT_EQ(stream->emitterY(), cy + c.emitterDy * float(d)) << c.what;
        EXPECT_FLOAT_EQ(stream->gravityX(), c.gravityX * float(d)) << c.what;
        EXPECT_FLOAT_EQ(stream->gravityY(), c.gravityY * float(d)) << c.what;
        // Rendering the view directly leaves the hole in its state while the picture turns. Ten
        // calls of 0.02 make 0.2 radians.
        for (int i = 0; i < 10; ++i) view->renderView(1);
        EXPECT_NEAR(view->bodyImage()->rotation(), 0.2, 1e-5) << "0.02 per rendered frame";

        auto keep = std::static_pointer_cast<platform::particles::ParticleSystem>(stream->shared());
        hole->onMoveCompleted(&g);  // taking
        // The taking step changes the running stream instead of making a second one: its particles
        // now shrink to nothing and its speed is set to 500.
        EXPECT_EQ(view->prediction(), stream);
        EXPECT_EQ(stream->endSize(), 0);
        EXPECT_EQ(stream->speed(), 500);
        EXPECT_TRUE(view->spinning());
        EXPECT_NEAR(view->bodyImage()->rotation(), 0.2, 1e-5) << "the taking step keeps the angle";
        rig.v().settle();
        // Settling may already have carried the hole past ACTIVE_STATE. A further step is given
        // only if it has not, as an unconditional one could push it beyond the state checked next.
        if (hole->currentState() == BlackHoleState::ACTIVE_STATE) hole->onMoveCompleted(&g);
        ASSERT_EQ(hole->currentState(), BlackHoleState::POST_ACTIVE_STATE);
        EXPECT_EQ(view->prediction(), nullptr);
        EXPECT_FALSE(keep->isEmitting()) << "stopped, left to the sweep";
        EXPECT_FALSE(view->spinning());
        EXPECT_TRUE(shows(view->bodyImage(), "blackHoleInvisible"));
        hole->onMoveCompleted(&g);  // hidden again
        EXPECT_FALSE(view->spinning());
        EXPECT_EQ(view->prediction(), nullptr);
    }
}

TEST(ObstacleViews, AWarningThatFindsNoRunShowsTheActivePictureWithoutSpinOrStream) {
    // The hole sits in the corner with walls to its right and below, and the other two sides are
    // off the board, so its search finds no tile to take.
    ViewRig rig(ViewRig::level("hx0\nx00\n000", 1));
    auto& g = rig.v().board().grid();
    auto* hole = dynamic_cast<model::tiles::BlackHoleTile*>(g.getTileAt(0, 0));
    auto* view = dynamic_cast<BlackHoleTileView*>(rig.v().boardView().viewOf(hole));
    hole->onMoveCompleted(&g);
    EXPECT_TRUE(shows(view->bodyImage(), "blackHoleActive"));
    EXPECT_FALSE(view->spinning());
    EXPECT_EQ(view->prediction(), nullptr);
    hole->onMoveCompleted(&g);
    EXPECT_FALSE(view->spinning());
    EXPECT_EQ(view->prediction(), nullptr);
}

TEST(ObstacleViews, LianaSeedsLoopFourCellsWideFromIndependentFramesAndStandStillWithoutTicks) {
    const std::string level = ViewRig::level("I00I\n0000\n1111\n2222", 3);
    ViewRig rig(level);
    // The rig is built first because the random queue belongs to it; the rebuild then makes the
    // seeds with 0.1 and 0.7 waiting, which gives them different start frames.
    rig.cosmetic.push(0.1);
    rig.cosmetic.push(0.7);
    rig.rebuild(level);
    std::vector<enviroment::IceEnviromentView*> seeds;
    for (const auto& child : rig.v().boardView().tilesLayer()->children())
        if (auto* s = dynamic_cast<enviroment::IceEnviromentView*>(child.get())) seeds.push_back(s);
    ASSERT_EQ(seeds.size(), 2u);
    for (auto* s : seeds) {
        ASSERT_NE(s->animation(), nullptr);
        EXPECT_EQ(s->animation()->parent(), &rig.v().effects()) << "drawn in the effects layer";
        EXPECT_TRUE(s->animation()->loop());
        const double d = rig.v().board().grid().properties().tileDiameter;
        EXPECT_NEAR(s->animation()->width(), 4 * d, 1e-2);
    }
    EXPECT_NE(seeds[0]->animation()->currentFrame(), seeds[1]->animation()->currentFrame());
    const int frame = seeds[0]->animation()->currentFrame();
    ViewRig::advanceClock(1);
    EXPECT_EQ(seeds[0]->animation()->currentFrame(), frame) << "no logic tick, no step (a pause)";
    rig.v().frames(6);
    EXPECT_NE(seeds[0]->animation()->currentFrame(), frame) << "logic ticks step it";
}

}  // namespace
}  // namespace zintaro::gameplay::view::board::tiles
