// Tile-view events to animations, on the animation clock driven frame by
// frame (with or without logic ticks), read back from the display list.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <set>

#include "platform/particles/ParticleSystem.h"
#include "platform/tween/Juggler.h"
#include "support/ViewRig.h"
#include "zintaro/gameplay/board/Board.h"
#include "zintaro/gameplay/board/powerups/PowerupType.h"
#include "zintaro/gameplay/board/tiles/BlackHoleTile.h"
#include "zintaro/gameplay/board/tiles/DelayDirectDamageParams.h"
#include "zintaro/gameplay/board/tiles/Tile.h"
#include "zintaro/gameplay/board/tiles/TileEvent.h"
#include "zintaro/gameplay/view/board/BoardView.h"
#include "zintaro/gameplay/view/board/tiles/TileHighlightView.h"
#include "zintaro/gameplay/view/board/tiles/TilePowerupView.h"
#include "zintaro/gameplay/view/board/tiles/TileView.h"
#include "zintaro/gameplay/view/effects/EffectsManager.h"
#include "zintaro/gameplay/view/effects/SimpleAnimatedSprite.h"
#include "zintaro/gameplay/view/effects/particles/ParticleEffectsContainer.h"

namespace zintaro::gameplay::view::board::tiles {
namespace {

using testsupport::ViewRig;
namespace model = ::zintaro::gameplay::board;
constexpr double FRAME = 1.0 / 60;
constexpr double PI = std::numbers::pi;

// Records a value of the display list on every frame of the clock and answers
// when a condition first held (seconds from the start, -1 when never).
struct Recorder {
    std::vector<std::pair<double, double>> samples;
    // One reading is taken before the first step, so the start state is in the samples; 0.6 s
    // gives 36 steps and 37 samples. The step function decides what runs: the tween clock alone or
    // whole game frames.
    void run(double seconds, const std::function<double()>& read, const std::function<void()>& step) {
        double t = 0;
        samples.push_back({t, read()});
        // The small margin absorbs the rounding that piles up in t; without it a sum just under
        // the end could add one step too many.
        while (t < seconds - 1e-9) {
            step();
            t += FRAME;
            samples.push_back({t, read()});
        }
    }
    // The answer is the time of the sample, so a change between two frames is reported up to one
    // frame late. The tolerances in the tests allow for that.
    double firstTime(const std::function<bool(double)>& cond) const {
        for (const auto& [t, v] : samples)
            if (cond(v)) return t;
        return -1;
    }
    // Takes the first sample at or after the given time and falls back to the last one beyond the
    // end, so run() must have been called before.
    double at(double time) const {
        for (const auto& [t, v] : samples)
            if (t >= time - 1e-9) return v;
        return samples.back().second;
    }
    double max() const {
        double m = -1e9;
        for (const auto& s : samples) m = std::max(m, s.second);
        return m;
    }
    double min() const {
        double m = 1e9;
        for (const auto& s : samples) m = std::min(m, s.second);
        return m;
    }
};

// Moves the tweens one frame without a logic tick, for animations that need no model step; tests
// in which hits must play out step with rig.v().frame() instead.
auto clockStep = [] { platform::tween::Juggler::main().advanceTime(FRAME); };

// Look the view up before the hit: afterwards the cell may hold another tile, and the lookup would
// give that tile's view.
TileView* viewAt(ViewRig& rig, int col, int row) {
    return rig.v().boardView().viewOf(rig.v().board().grid().getTileAt(col, row));
}

// Notes every particle burst that starts while frames run.
struct BurstWatch {
    std::set<std::shared_ptr<const platform::particles::ParticleSystem>> seen;  // held, so no address comes back
    std::vector<std::string> files;
    void note(ViewRig& rig) {
        for (const auto& s : rig.v().effects().particles()->activeSystems())
            if (seen.insert(s).second) files.push_back(s->config().fileName);
    }
    bool saw(const std::string& key) const {
        return std::any_of(files.begin(), files.end(), [&](const std::string& f) { return f.find(key) != std::string::npos; });
    }
};

// Each row is one colour, so a tap on (0, 0) groups the four tiles of row 0, and (3, 0) is three
// cells away from it.
std::string rows4() { return ViewRig::level("0000\n1111\n2222\n3333", 4); }

TEST(TileView, ATooSmallGroupSquashesAfterItsDistanceDelayAndSpringsBack) {
    // The delay grows with the distance from the touched tile: two cells give 0.08 s, which is
    // 0.04 s per cell.
    for (auto [distance, delay] : {std::pair{0, 0.0}, std::pair{2, 0.08}}) {
        ViewRig rig(rows4());
        auto* tile = rig.v().board().grid().getTileAt(distance, 0);
        TileView* view = viewAt(rig, distance, 0);
        tile->animateAsTileInGroupTooSmallToActivate(0, 0);
        Recorder r;
        r.run(0.6, [&] { return view->body()->scaleX(); }, clockStep);
        EXPECT_NEAR(r.firstTime([](double s) { return s < 1; }), delay + FRAME, FRAME + 1e-9) << distance;
        EXPECT_NEAR(r.min(), 0.9, 0.02) << distance;
        // Squash and return take 0.3 s; at distance 2 the scale must be exactly 1 by 0.08 + 0.3 +
        // two frames, about 0.413 s.
        EXPECT_DOUBLE_EQ(r.at(delay + 0.3 + 2 * FRAME), 1.0) << distance;
    }
}

TEST(TileView, AClearedTileShrinksFromItsHitTimeAndBurstsWithItsColour) {
    ViewRig rig(rows4());
    auto* far = rig.v().board().grid().getTileAt(3, 0);
    TileView* view = viewAt(rig, 3, 0);
    auto keep = view->shared();
    double preDamageDelay = -1;
    far->addEventListener(model::tiles::TileEvent::ON_DELAYED_DAMAGE_EFFECTS,
                          [&](platform::events::Event& e) { preDamageDelay = e.data()["delay"].asNumber(); });
    auto& m = rig.v().effects();
    ASSERT_TRUE(rig.v().tap(0, 0));
    EXPECT_NEAR(preDamageDelay, 0.18, 1e-9) << "the pre-damage sound waits for the hit";
    Recorder r;
    // The body goes when the view is disposed, so the reader answers -1 from then on; the s > 0
    // below keeps that marker from being taken for the start of the shrink.
    r.run(0.5, [&] { return view->body() ? view->body()->scaleX() : -1.0; }, [&] { rig.v().frame(); });
    const double starts = r.firstTime([](double s) { return s < 1 && s > 0; });
    // 0.18 s is 10.8 frames, so the first sample that can show the shrink is frame 11 at 0.1833 s,
    // inside the window from 0.18 to 0.1967.
    EXPECT_NEAR(starts, 0.18 + FRAME / 2, FRAME / 2 + 1e-9);
    const double half = r.firstTime([](double s) { return s <= 0.5 + 1e-6; });
    EXPECT_NEAR(half - starts, 0.1, FRAME + 1e-9);
    EXPECT_EQ(view->parent(), nullptr) << "the view has left the board";
    EXPECT_TRUE(view->isDisposed());
    const float cx = m.cellCenterX(3), cy = m.cellCenterY(0);
    bool boom = false, burst = false;
    // The whole row clears and its other tiles bring effects of their own, so one exact match on
    // this cell's centre is looked for among all the running ones.
    for (const auto& a : m.animations()) boom |= a->x() == cx && a->y() == cy;
    for (const auto& s : m.particles()->activeSystems())
        burst |= s->emitterX() == cx && s->emitterY() == cy &&
                 s->config().fileName.find("tile-break-") != std::string::npos;
    EXPECT_TRUE(boom);
    EXPECT_TRUE(burst);
}

TEST(TileView, ACagedTileHitInAGroupLosesItsCageAndStays) {
    ViewRig rig(ViewRig::level("0000\n1111\n2222\n3333", 4, "<_gExtraPropertiesSpaces>..@.</_gExtraPropertiesSpaces>"));
    auto* caged = rig.v().board().grid().getTileAt(2, 0);
    ASSERT_TRUE(caged->properties().isCaged);
    TileView* view = viewAt(rig, 2, 0);
    ASSERT_NE(view->cageImage(), nullptr);
    EXPECT_EQ(view->cageImage()->parent(), view->body()) << "the cage is a touchable image of the body";
    bool preDamage = false;
    caged->addEventListener(model::tiles::TileEvent::ON_DELAYED_DAMAGE_EFFECTS, [&](platform::events::Event&) { preDamage = true; });
    rig.v().tap(0, 0);
    EXPECT_TRUE(preDamage);
    Recorder r;
    BurstWatch bursts;
    r.run(0.6, [&] { return view->body() ? view->body()->scaleX() : -1.0; }, [&] {
        rig.v().frame();
        bursts.note(rig);
    });
    // Exactly 1 also proves that the body stayed, since the -1 reading of a body gone would pull
    // the minimum down.
    EXPECT_DOUBLE_EQ(r.min(), 1.0) << "no shrink";
    EXPECT_EQ(view->cageImage(), nullptr);
    EXPECT_NE(view->parent(), nullptr);
    EXPECT_TRUE(bursts.saw("chain-break"));
}

TEST(TileView, AnIcedTileHitLosesItsLianaWithABurstAndNeitherSoundsNorShrinks) {
    // The text opens with a line break that does not count as a row: the four dots are row 0 and
    // .i.. is row 1, so the liana lies on (1, 1).
    ViewRig rig(ViewRig::level("0000\n1111\n2222\n3333", 4, "<_gExtraPropertiesSpaces>\n....\n.i..</_gExtraPropertiesSpaces>"));
    auto* iced = rig.v().board().grid().getTileAt(1, 1);
    ASSERT_TRUE(iced->properties().isIced);
    TileView* view = viewAt(rig, 1, 1);
    ASSERT_NE(view->iceOverlay(), nullptr);
    EXPECT_FALSE(view->iceOverlay()->isPlaying()) << "made with the level: shown grown, not played";
    EXPECT_EQ(view->iceOverlay()->currentFrame(), view->iceOverlay()->numFrames() - 1);
    EXPECT_FALSE(view->iceOverlay()->touchable());
    bool preDamage = false;
    iced->addEventListener(model::tiles::TileEvent::ON_DELAYED_DAMAGE_EFFECTS, [&](platform::events::Event&) { preDamage = true; });
    // The neighbour above clears: its hit reaches the iced tile.
    rig.v().tap(0, 0);
    Recorder r;
    BurstWatch bursts;
    r.run(0.8, [&] { return view->body() ? view->body()->scaleX() : -1.0; }, [&] {
        rig.v().frame();
        bursts.note(rig);
    });
    EXPECT_FALSE(preDamage);
    EXPECT_DOUBLE_EQ(r.min(), 1.0);
    EXPECT_EQ(view->iceOverlay(), nullptr);
    EXPECT_TRUE(bursts.saw("liana-break"));
}

TEST(TileView, ATileStolenByABlackHoleSlidesFlattensAndTurnsWithoutABurst) {
    ViewRig rig(ViewRig::level("0h11\n0012\n2222\n3333", 4));
    auto* tile = rig.v().board().grid().getTileAt(0, 0);
    auto* hole = dynamic_cast<model::tiles::BlackHoleTile*>(rig.v().board().grid().getTileAt(1, 0));
    ASSERT_NE(hole, nullptr);
    TileView* view = viewAt(rig, 0, 0);
    auto keep = view->shared();
    const double d = tile->tileDiameter();
    model::tiles::DelayDirectDamageParams params;
    params.isDestroyByBlackHole = true;
    // With an override of 0 the theft begins at once, so the times below count from the
    // delayedDirectDamage() call.
    params.delayValueOverride = 0;
    params.blackHoleTile = std::static_pointer_cast<model::tiles::BlackHoleTile>(hole->sharedTile());
    auto body = view->body()->shared();
    auto image = view->bodyImage()->shared();
    tile->delayedDirectDamage(params);
    const size_t systems = rig.v().effects().particles()->activeSystems().size();
    ViewRig::advanceClock(0.1 + FRAME);
    EXPECT_NEAR(image->rotation(), PI / 4, 1e-5);
    EXPECT_NE(view->parent(), nullptr);
    ViewRig::advanceClock(0.15);
    // The body rests with its centre at d / 2, so x = d is the edge of the cell next to the hole.
    EXPECT_NEAR(body->x(), d, 1e-3) << "half a cell towards the hole";
    EXPECT_NEAR(body->scaleY(), 0.25, 1e-5);
    EXPECT_FLOAT_EQ(body->scaleX(), 1);
    EXPECT_EQ(view->parent(), nullptr);
    EXPECT_EQ(rig.v().effects().particles()->activeSystems().size(), systems) << "no tile-break burst";
}

TEST(TileView, AReshuffledTileBlinksOutInADiagonalWaveAndPopsBackFromSevenTenths) {
    std::string layout;
    for (int r = 0; r < 8; ++r) layout += std::string(r ? "\n" : "") + "00112233";
    ViewRig rig(ViewRig::level(layout, 4));
    struct Case {
        int col, row;
        double hides, shows;
    };
    // The wave runs along col + row. A tile at (0, 0) is hidden at 0.1 s and each step adds 56 *
    // 0.0006 = 0.0336 s: 0.168 for the 5 steps of (3, 2), 0.4704 for the 14 of (7, 7). The return
    // adds 0.03 s per step to 0.7, which gives 0.85 and 1.12.
    for (const Case& c : {Case{0, 0, 0.1, 0.7}, Case{7, 7, 0.5704, 1.12}, Case{3, 2, 0.1 + 280 * 0.0006, 0.85}}) {
        // Clears tweens left by the case before, so they do not run along in this one.
        platform::tween::Juggler::main().purge();
        TileView* view = viewAt(rig, c.col, c.row);
        rig.v().board().grid().getTileAt(c.col, c.row)->reshuffled();
        Recorder r;
        r.run(1.5, [&] { return view->alpha(); }, clockStep);
        double hidden = -1, shown = -1;
        for (const auto& [t, a] : r.samples) {
            if (a == 0 && hidden < 0) hidden = t;
            // Alpha is 1 at the start too, so a return counts only once the tile has been hidden.
            if (hidden >= 0 && a == 1 && shown < 0) shown = t;
        }
        EXPECT_NEAR(hidden, c.hides, FRAME) << c.col << "," << c.row;
        EXPECT_NEAR(shown, c.shows, FRAME + 1e-9) << c.col << "," << c.row;
    }
}

TEST(TileView, AWarnedTileShakesBetweenPlusAndMinusSevenDegreesUntilTheMarkIsCleared) {
    ViewRig rig(rows4());
    auto* tile = rig.v().board().grid().getTileAt(1, 1);
    TileView* view = viewAt(rig, 1, 1);
    tile->setTriggerEffect(true);
    Recorder r;
    r.run(1.2, [&] { return view->bodyImage()->rotation(); }, clockStep);
    EXPECT_NEAR(r.max(), PI / 25, 1e-4);
    EXPECT_NEAR(r.min(), -PI / 25, 1e-4);
    // Each cycle: +7.2 degrees after 0.05 s, -7.2 after another 0.1 s (a step
    // that ends between two frames shows on the later one).
    std::vector<double> peaks;
    for (const auto& [t, v] : r.samples)
        if (std::fabs(v - PI / 25) < 1e-4) peaks.push_back(t);
    // The 1.2 s recorded hold eight cycles of 0.15 s, which leaves room for five peaks even with
    // frame rounding.
    ASSERT_GE(peaks.size(), 5u);
    // Averaging over four cycles spreads the rounding to whole frames; the mean may lie up to one
    // frame above 0.15 s, but not below it.
    const double cycle = (peaks[4] - peaks[0]) / 4;
    EXPECT_GE(cycle, 0.15 - 1e-9);
    EXPECT_LE(cycle, 0.15 + FRAME + 1e-9);
    tile->setTriggerEffect(false);
    EXPECT_EQ(view->bodyImage()->rotation(), 0);
    ViewRig::advanceClock(0.5);
    EXPECT_EQ(view->bodyImage()->rotation(), 0) << "upright again and still";
}

TEST(TileView, ASidewaysMoveRollsTheBodyBackUprightInAQuarterSecond) {
    ViewRig rig(rows4());
    auto* tile = rig.v().board().grid().getTileAt(1, 1);
    TileView* view = viewAt(rig, 1, 1);
    tile->dispatchEventWith(model::tiles::TileEvent::BEGIN_MOVE_HORIZONTALLY, false,
                            platform::data::Value::map({{"rotation", -PI / 2}}));
    // The event's rotation is taken over at once and then turned back to 0. At 0.14 s the body is
    // still on its way; at 0.30 s it is past the quarter second and stands at exactly 0.
    EXPECT_NEAR(view->body()->rotation(), -PI / 2, 1e-6);
    ViewRig::advanceClock(0.14);
    EXPECT_GT(view->body()->rotation(), -PI / 2);
    EXPECT_LT(view->body()->rotation(), 0);
    ViewRig::advanceClock(0.16);
    EXPECT_EQ(view->body()->rotation(), 0);
}

TEST(TileView, HighlightsShowAtOnceOrFadeInAfterTheirDelay) {
    ViewRig rig(rows4());
    auto* tile = rig.v().board().grid().getTileAt(2, 2);
    TileView* view = viewAt(rig, 2, 2);
    ASSERT_NE(view->highlightImage(), nullptr);
    EXPECT_FALSE(view->highlightImage()->visible());
    // The highlight sits in a layer of its own, not under the tile view, so it has to be shown,
    // hidden and removed separately.
    EXPECT_EQ(view->highlightImage()->parent(), rig.v().boardView().tileHighlightLayer());
    tile->setHighlighted(true);
    EXPECT_TRUE(view->highlightImage()->visible());
    tile->setHighlighted(false);
    EXPECT_FALSE(view->highlightImage()->visible());
    tile->animateHighlighting(0.12);
    // During the delay the image is visible with alpha 0. The check at 0.1 s is still inside the
    // 0.12 s delay; the one at 0.54 s is past the end of the fade.
    EXPECT_TRUE(view->highlightImage()->visible());
    EXPECT_EQ(view->highlightImage()->alpha(), 0);
    ViewRig::advanceClock(0.1);
    EXPECT_EQ(view->highlightImage()->alpha(), 0);
    ViewRig::advanceClock(0.44);
    EXPECT_EQ(view->highlightImage()->alpha(), 1);
    EXPECT_EQ(view->highlightImage()->image()->blendMode(), platform::render::BlendMode::Add);
}

TEST(TileView, AHighlightIsMadeInWholePixels) {
    TileHighlightView highlight(nullptr);
    // int() cuts 48.7 down to 48 rather than rounding it to 49, and the image must take that size
    // as it is.
    highlight.initialize(int(48.7), int(48.7), testsupport::SharedMedia::media().region("tileHighlight"));
    ASSERT_NE(highlight.image(), nullptr);
    EXPECT_FLOAT_EQ(highlight.image()->width(), 48);
    EXPECT_FLOAT_EQ(highlight.image()->height(), 48);
}

TEST(TileView, PowerupIconsComeAndGoWithTheBitsAndTheLiana) {
    using P = model::powerups::PowerupType;
    ViewRig rig(rows4());
    auto* a = rig.v().board().grid().getTileAt(0, 0);
    auto* b = rig.v().board().grid().getTileAt(1, 0);
    auto* icons = viewAt(rig, 0, 0)->powerupView();
    auto* next = viewAt(rig, 1, 0)->powerupView();
    EXPECT_EQ(icons->icon(), nullptr);
    a->makeIntoPotentialPowerup(P::Row | P::Bomb);
    b->makeIntoPotentialPowerup(P::Col);
    ASSERT_NE(icons->icon(), nullptr);
    EXPECT_EQ(icons->icon()->numChildren(), 2) << "one picture per bit, stacked";
    const double d = a->tileDiameter();
    const auto bounds = icons->icon()->getBounds(icons);
    EXPECT_NEAR(bounds.width, 0.9 * d, 1e-3);
    EXPECT_NEAR(bounds.x + bounds.width / 2, d / 2, 1e-3);
    // The pulse: brightest when sin(0.5 (col + row) - counter) peaks, 5 frames apart for neighbours.
    std::vector<double> alphaA, alphaB;
    // The phase of neighbours differs by 0.5, and a lag of 5 frames means the counter grows by 0.1
    // per render. The 80 renders span 8 radians, more than one period of about 63 frames, with the
    // peaks near frames 47 and 52.
    for (int i = 0; i < 80; ++i) {
        rig.v().registry().render(1);
        alphaA.push_back(icons->icon()->alpha());
        alphaB.push_back(next->icon()->alpha());
    }
    auto brightest = [](const std::vector<double>& v) { return std::max_element(v.begin(), v.end()) - v.begin(); };
    EXPECT_EQ(brightest(alphaB) - brightest(alphaA), 5);
    EXPECT_GE(*std::min_element(alphaA.begin(), alphaA.end()), 0.8 - 1e-6);

    // Icing takes the icon away but keeps the powerup bits: uniceMe() brings the icon back without
    // them being set again.
    a->iceMe(false);
    EXPECT_EQ(icons->icon(), nullptr) << "a liana-covered tile shows no icon";
    a->uniceMe();
    ASSERT_NE(icons->icon(), nullptr);
    EXPECT_EQ(icons->pulseCounter(), 0) << "its pulse restarts";
    a->hidePowerUpIcon();
    EXPECT_EQ(icons->icon(), nullptr);
    b->makeIntoPotentialPowerup(0);
    EXPECT_EQ(next->icon(), nullptr);
}

TEST(TileView, TheTouchedImagesParentsParentIsTheTileView) {
    ViewRig rig(rows4());
    rig.v().boardView().tilesLayer();
    auto& g = rig.v().board().grid();
    const double d = g.properties().tileDiameter;
    for (auto [c, r] : {std::pair{0, 0}, std::pair{3, 2}}) {
        platform::scene::Point p{float(16 + (c + 0.5) * d), float(112 + (r + 0.5) * d)};
        auto* hit = rig.v().stage().hitTest(p, true);
        ASSERT_NE(hit, nullptr);
        ASSERT_NE(hit->parent(), nullptr);
        // From the hit image, one step up is the body and the next is the tile view; a container
        // put in between would break this climb.
        auto* view = dynamic_cast<TileView*>(hit->parent()->parent());
        ASSERT_NE(view, nullptr) << c << "," << r;
        EXPECT_EQ(view->tile(), g.getTileAt(c, r));
    }
}

TEST(TileView, ATileTakenAwayWithoutAHitLeavesNoPictureBehind) {
    ViewRig rig(rows4());
    auto* tile = rig.v().board().grid().getTileAt(2, 3);
    TileView* view = viewAt(rig, 2, 3);
    auto keep = view->shared();
    // The highlight hangs in its own layer, so taking the view off the board does not take it
    // along; the handle lets its parent be checked afterwards.
    auto highlight = view->highlightImagePtr();
    tile->dispose();
    EXPECT_EQ(view->parent(), nullptr);
    EXPECT_TRUE(view->isDisposed());
    EXPECT_EQ(highlight->parent(), nullptr);
    EXPECT_EQ(view->tile(), nullptr);
}

}  // namespace
}  // namespace zintaro::gameplay::view::board::tiles
