// The row of powerup meters and the meter itself on the real board model, at
// both texture sets: placement, fill, prediction, glow and sparkles, the
// sparkle spot from a guide, and meters whose pictures do not load.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <optional>

#include "platform/log/Log.h"
#include "platform/texture/BitmapData.h"
#include "platform/texture/ConcreteTexture.h"
#include "platform/tween/Juggler.h"
#include "support/BootRig.h"
#include "support/HudRig.h"
#include "support/TempDir.h"
#include "zintaro/game/settings/levels/LevelParams.h"
#include "zintaro/gameplay/board/Board.h"
#include "zintaro/gameplay/board/events/GameEvent.h"
#include "core/assets/textureManager/ITextureManager.h"
#include "platform/scene/Image.h"
#include "zintaro/gameplay/board/powerups/PowerupManager.h"
#include "zintaro/gameplay/board/powerups/PowerupsHelper.h"
#include "zintaro/gameplay/view/effects/EffectsManager.h"
#include "zintaro/gameplay/view/effects/SimpleAnimatedSprite.h"
#include "zintaro/gameplay/view/powerups/PowerupMeter.h"
#include "zintaro/gameplay/view/powerups/PowerupMetersView.h"

namespace zintaro::gameplay::view::powerups {
namespace {

using testsupport::HudRig;
using GameEvent = ::zintaro::gameplay::board::events::GameEvent;
constexpr double FRAME = 1.0 / 60;

// No two equal slots are side by side here, so the board offers no groups. Tests on this grid set
// counts and highlights through the helpers below.
const std::string GRID = "0101\n1010\n0101\n1010";

// The level's counts as the powerup manager keeps them, then its status event.
void setCount(HudRig& rig, int slot, int count) {
    // The event carries no count, so the model must hold the new value before the event goes out.
    // Nothing is clamped here: a test may set 25 on a meter whose threshold is 20.
    auto& board = rig.v().board().board();
    board.levelData()->powerupData().numTilesOfColorIDCleared()[size_t(slot)] = count;
    board.powerupManager().dispatchEventWith(GameEvent::TILES_STATUS_UPDATE);
}

// Stands in for the board's report of the group under the finger: a colour slot and the number of
// its tiles. A colour of -1 with a count of 0 means that no group is highlighted.
void highlight(HudRig& rig, int color, int count) {
    rig.v().board().board().powerupManager().dispatchEventWith(
        GameEvent::GROUP_HIGHLIGHED, false, platform::data::Value::map({{"color", color}, {"count", count}}));
}

TEST(PowerupMetersView, MetersStandWhereTheRowPutsThemOnBothTextureSets) {
    // One level setup and the row expected from it. A case gives either the centres of its shown
    // meters or singleX, because a lone meter is placed by its left edge instead of its centre.
    struct Case {
        const char* name;
        std::string colours;
        std::vector<bool> built;               // per slot
        std::vector<double> centres;           // design pixels, x + width / 2 of each shown meter ...
        std::optional<double> singleX;         // ... or the single meter's x
        const char* logged = nullptr;
    };
    // Meters are placed by rank among those built, not by slot. The centres lie symmetrically
    // about 0, and the spacing shrinks as the row grows: 84 for two meters, 78 for three and 70
    // for five.
    const std::vector<Case> cases = {
        {"one meter", HudRig::colour(0, "Col", 20) + HudRig::colour(1), {true, false}, {}, 60},
        {"two meters", HudRig::colour(0, "Col", 20) + HudRig::colour(1, "Row", 12), {true, true}, {-42, 42}},
        {"slots 0 and 2 take ranks 0 and 1",
         HudRig::colour(0, "Col", 20) + HudRig::colour(1) + HudRig::colour(2, "Row", 12),
         {true, false, true},
         {-42, 42}},
        {"three meters",
         HudRig::colour(0, "Col", 20) + HudRig::colour(1, "Row", 12) + HudRig::colour(2, "Bomb", 9),
         {true, true, true},
         {-78, 0, 78}},
        {"no powerup", HudRig::colour(0) + HudRig::colour(1), {false, false}, {}},
        {"a threshold of 0 builds no meter", HudRig::colour(0, "Col", 0) + HudRig::colour(1, "Row", 12),
         {false, true}, {}, 60, "meter threshold of 0"},
        {"five meters, the most a level has",
         HudRig::colour(0, "Col", 9) + HudRig::colour(1, "Row", 9) + HudRig::colour(2, "Bomb", 9) +
             HudRig::colour(3, "ColorClear", 9) + HudRig::colour(4, "Slash", 9),
         {true, true, true, true, true},
         {-140, -70, 0, 70, 140}},
    };
    for (int r : {1, 2}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at r = " + std::to_string(r));
            // The capture has to exist before the rig, because the message about a threshold of 0
            // is logged while the level is being set up.
            platform::log::Capture log;
            HudRig rig(r, HudRig::level(GRID, c.colours));
            auto& view = rig.v().meters();
            const auto& meters = view.powerupMeters();
            // The list has an entry for each colour slot of the level, null where no meter was
            // built, so that a slot number can be used as an index.
            ASSERT_EQ(meters.size(), c.built.size());
            std::vector<PowerupMeter*> shown;
            for (size_t i = 0; i < meters.size(); ++i) {
                EXPECT_EQ(meters[i] != nullptr, c.built[i]) << "slot " << i;
                if (meters[i]) {
                    EXPECT_EQ(meters[i]->tileColorId(), int(i));
                    shown.push_back(meters[i].get());
                }
            }
            // A row without any meter is hidden as a whole.
            EXPECT_EQ(view.visible(), !shown.empty());
            EXPECT_FLOAT_EQ(view.x(), 312);
            EXPECT_FLOAT_EQ(view.y(), 22);
            EXPECT_FALSE(view.touchable());
            if (c.singleX) {
                ASSERT_EQ(shown.size(), 1u);
                // x 60 in texture pixels times r: 60 design pixels on screen on both sets.
                EXPECT_FLOAT_EQ(shown[0]->x(), float(*c.singleX * r));
            } else {
                ASSERT_EQ(shown.size(), c.centres.size());
                for (size_t k = 0; k < shown.size(); ++k) {
                    // Positions inside the row are in texture pixels, so the design centre is
                    // multiplied by r: rank 2 of three meters is centred at 78 on the first set
                    // and at 156 on the second.
                    EXPECT_FLOAT_EQ(shown[k]->x() + shown[k]->width() / 2, float(c.centres[k] * r)) << "rank " << k;
                    EXPECT_FLOAT_EQ(shown[k]->y(), 0);
                }
            }
            // The same size on screen: the parts are r times larger in texture pixels.
            for (auto* m : shown) EXPECT_FLOAT_EQ(m->width() / float(r), 130) << "glow-wide meter";
            if (c.logged) EXPECT_TRUE(log.contains(c.logged));
        }
    }
}

// Fill position, prediction and glow after each step, at both sets.
TEST(PowerupMeter, FillsPredictsAndGlowsByTheCounts) {
    // One change to the model and the state expected after it. Both thresholds run backwards: 1 is
    // an empty meter and 0 a full one.
    struct Step {
        const char* what;
        std::function<void(HudRig&)> act;
        double settle;  // seconds of animation clock afterwards
        double fill;    // the fill's shader threshold: 1 - fraction
        double prediction;
        bool full;
        bool sparkles;
    };
    // The steps run in order on one meter, each from the state the last one left. With a threshold
    // of 20, a count of 10 gives 1 - 10/20 = 0.5, and 4 highlighted tiles predict 1 - 14/20 = 0.3.
    // A count of 25 stops at 0. Steps that move the fill need 0.3 s to settle, while a prediction
    // changes at once.
    const std::vector<Step> steps = {
        {"a count of 10 of 20", [](HudRig& r) { setCount(r, 0, 10); }, 0.3, 0.5, 0.5, false, true},
        {"4 tiles under the finger", [](HudRig& r) { highlight(r, 0, 4); }, 0, 0.5, 0.3, false, true},
        {"another colour's group", [](HudRig& r) { highlight(r, 1, 6); }, 0, 0.5, 0.3, false, true},
        {"the finger leaves", [](HudRig& r) { highlight(r, -1, 0); }, 0, 0.5, 0.5, false, true},
        {"a count above the threshold", [](HudRig& r) { setCount(r, 0, 25); }, 0.3, 0, 0, true, false},
        {"the powerup is used", [](HudRig& r) { setCount(r, 0, 0); }, 0.3, 1, 1, false, false},
    };
    for (int r : {1, 2}) {
        SCOPED_TRACE("r = " + std::to_string(r));
        // Slot 1 has a meter of its own that no step gives a count to, so it shows whether an
        // update leaks into a neighbour.
        HudRig rig(r, HudRig::level(GRID, HudRig::colour(0, "Col", 20) + HudRig::colour(1, "Row", 12)));
        auto* meter = rig.v().meters().powerupMeters()[0].get();
        // The thresholds are optional values that are dereferenced from here on, so the test stops
        // at once if the meter has no fill.
        ASSERT_TRUE(meter && meter->hasFill());
        EXPECT_FLOAT_EQ(*meter->fillThreshold(), 1);
        EXPECT_FLOAT_EQ(*meter->predictionThreshold(), 1);
        ASSERT_TRUE(meter->sparkles() && meter->glow());
        // An empty meter has sparkles but does not show them. They belong to a partly filled one,
        // and the steps below expect them hidden again at full and at empty.
        EXPECT_FALSE(meter->sparkles()->visible());
        // The glow takes the level's fill colour of the slot.
        EXPECT_EQ(meter->glow()->color(),
                  rig.v().board().board().levelData()->colorsData().getTileFill(0));
        for (const auto& s : steps) {
            SCOPED_TRACE(s.what);
            s.act(rig);
            HudRig::advanceClock(s.settle);
            EXPECT_NEAR(*meter->fillThreshold(), s.fill, 1e-6);
            EXPECT_NEAR(*meter->predictionThreshold(), s.prediction, 1e-6);
            EXPECT_EQ(meter->isFull(), s.full);
            EXPECT_EQ(meter->sparkles()->visible(), s.sparkles);
            if (s.full) {
                // The full glow pulses between 0.6 and 1 for as long as the meter is full.
                double lo = 1, hi = 0;
                // Three seconds of frames are enough to meet both ends of the pulse. lo and hi
                // start at the opposite extremes, so the first sample replaces them.
                for (int i = 0; i < 180; ++i) {
                    platform::tween::Juggler::main().advanceTime(FRAME);
                    lo = std::min(lo, double(meter->glow()->alpha()));
                    hi = std::max(hi, double(meter->glow()->alpha()));
                }
                EXPECT_NEAR(lo, 0.6, 0.02);
                EXPECT_NEAR(hi, 1.0, 0.02);
            } else {
                // A growing count also flashes the glow, so the meter gets a second to fade before
                // darkness is expected.
                HudRig::advanceClock(1);
                EXPECT_FLOAT_EQ(meter->glow()->alpha(), 0) << "a flash fades out, an emptied meter goes dark";
            }
        }
        // The other meter never moved.
        EXPECT_FLOAT_EQ(*rig.v().meters().powerupMeters()[1]->fillThreshold(), 1);
    }
}

TEST(PowerupMeter, AGrowingCountFlashesTheGlowAndShowsTheSparkles) {
    for (int r : {1, 2}) {
        SCOPED_TRACE("r = " + std::to_string(r));
        HudRig rig(r, HudRig::level(GRID, HudRig::colour(0, "Col", 20) + HudRig::colour(1)));
        auto* meter = rig.v().meters().powerupMeters()[0].get();
        setCount(rig, 0, 1);
        // The flash starts at 0.6 within the event itself; no clock step has run yet.
        EXPECT_FLOAT_EQ(meter->glow()->alpha(), 0.6f);
        EXPECT_TRUE(meter->sparkles()->visible());
        // 0.4 s lands inside the fade, so the alpha must lie strictly between 0 and its start.
        HudRig::advanceClock(0.4);
        // Kept as the exact value to compare with after the repeated count. The clock stands still
        // in between, so a new flash would be the only thing to change it.
        const float fading = meter->glow()->alpha();
        EXPECT_GT(fading, 0);
        EXPECT_LT(fading, 0.6f);
        // The same count again is no growth: no new flash.
        setCount(rig, 0, 1);
        EXPECT_FLOAT_EQ(meter->glow()->alpha(), fading);
    }
}

TEST(PowerupMeter, TwoUpdatesWithinTheFillTimeChain) {
    // A threshold of 16 makes the positions for 8, 12 and 16 exactly 0.5, 0.25 and 0.
    HudRig rig(1, HudRig::level(GRID, HudRig::colour(0, "Col", 16) + HudRig::colour(1)));
    auto* meter = rig.v().meters().powerupMeters()[0].get();
    setCount(rig, 0, 8);
    HudRig::advanceClock(0.3);
    EXPECT_NEAR(*meter->fillThreshold(), 0.5, 1e-6);
    // Two empty spots would compare equal, so the comparison below means something only if this
    // one exists.
    ASSERT_TRUE(meter->sparkleSpot(0.5));
    // The sparkle target of 0.5 is 127: the spot is that of blue 118 to 136.
    EXPECT_EQ(meter->sparkleSpot(0.5), meter->sparkleSpot(127.9 / 255));

    setCount(rig, 0, 12);
    // 0.1 s is shorter than the fill time, so the move from 0.5 to 0.25 is still under way when
    // the next count arrives.
    HudRig::advanceClock(0.1);
    const double midway = meter->currentPos();
    EXPECT_LT(midway, 0.5);
    EXPECT_GT(midway, 0.25);
    setCount(rig, 0, 16);
    // A single step shows where the second tween begins. A restart from 0.5 would put the position
    // above midway, and a jump towards the end would take it more than 0.05 below.
    platform::tween::Juggler::main().advanceTime(FRAME);
    // The second tween starts where the first left the position, not from an end.
    EXPECT_LT(meter->currentPos(), midway);
    EXPECT_GT(meter->currentPos(), midway - 0.05);
    // The position must end at the second target. If the first tween were still driving it, it
    // would be pulled towards 0.25.
    HudRig::advanceClock(0.3);
    EXPECT_NEAR(meter->currentPos(), 0, 1e-9);
    EXPECT_TRUE(meter->isFull());
}

// The package with some files replaced; a png written from a bitmap.
std::string pngOf(const platform::texture::BitmapData& bitmap) {
    // The bitmap is encoded by saving it to a temporary file and reading the bytes back. The
    // directory lives until the function returns, after the file has been read.
    testsupport::TempDir dir("zintaro-png");
    const auto path = dir / "image.png";
    bitmap.savePng(path.string());
    return testsupport::readFile(path);
}

TEST(PowerupMeter, TheSparklesSitAtTheMeanGuidePixelOfTheFillEdge) {
    // An 8 x 8 guide: two opaque pixels near blue 127, one far from it, one near but translucent.
    platform::texture::BitmapData guide(8, 8, 0);
    // Pixels are written as ARGB, so the lowest byte is blue, the channel that is matched against
    // the fill position.
    guide.setPixel32(1, 2, 0xFFFFFF7F);  // blue 127
    guide.setPixel32(5, 6, 0xFFFFFF82);  // blue 130
    guide.setPixel32(3, 3, 0xFFFFFFC8);  // blue 200
    // This pixel has the right blue but must be left out for its alpha. Counted in, it would move
    // the mean from (3, 4) to about (4.33, 5).
    guide.setPixel32(7, 7, 0x80FFFF7F);  // blue 127, alpha 128
    for (int r : {1, 2}) {
        SCOPED_TRACE("r = " + std::to_string(r));
        // Maps a path in the package to its replacement bytes. The same small guide is used for
        // both sets, so the expected spot does not depend on r.
        const std::map<std::string, std::optional<std::string>> changes = {
            {"assets/textures/" + std::to_string(r) + "x/powerups/powerup-sparkle-guide.png", pngOf(guide)}};
        // Declared before the rig, which loads its media from this path, so that the package
        // outlives it.
        testsupport::OverlayPackage package(changes);
        HudRig rig(r, HudRig::level(GRID, HudRig::colour(0, "Col", 16) + HudRig::colour(1)), 0, 480, 740,
                   package.path().string());
        auto* meter = rig.v().meters().powerupMeters()[0].get();
        auto* sparkles = meter->sparkles();
        ASSERT_TRUE(sparkles);
        // Empty (target 255): no guide pixel there, so nowhere to show them.
        EXPECT_FALSE(meter->sparkleSpot(1));
        // The clock has not moved, so the fill still stands at the empty end, where the guide has
        // no matching pixel. Even the position this count leads to, 1 - 1/16, would find none.
        setCount(rig, 0, 1);
        EXPECT_FALSE(sparkles->visible()) << "wanted, but without a spot";
        setCount(rig, 0, 8);
        HudRig::advanceClock(0.3);
        const auto spot = meter->sparkleSpot(0.5);
        ASSERT_TRUE(spot);
        // The mean of (1, 2) and (5, 6), the two opaque pixels near the target.
        EXPECT_DOUBLE_EQ(spot->first, 3);
        EXPECT_DOUBLE_EQ(spot->second, 4);
        EXPECT_TRUE(sparkles->visible());
        // The spot is shifted by (9, 22) and then scaled by 0.94, which gives x = 12 * 0.94 =
        // 11.28 and y = 26 * 0.94 = 24.44.
        EXPECT_FLOAT_EQ(sparkles->x(), float((3 + 9) * 0.94));
        EXPECT_FLOAT_EQ(sparkles->y(), float((4 + 22) * 0.94));
        // On to a position that no guide pixel matches: they keep their last spot.
        setCount(rig, 0, 14);
        // 14 of 16 settles at 0.125, a blue target of 31, far from every pixel in the guide.
        HudRig::advanceClock(0.3);
        EXPECT_FALSE(meter->sparkleSpot(meter->currentPos()));
        EXPECT_FLOAT_EQ(sparkles->x(), float((3 + 9) * 0.94));
        EXPECT_FLOAT_EQ(sparkles->y(), float((4 + 22) * 0.94));
        // A mean over no pixels would be a division by zero, and a NaN position must not reach the
        // sparkles.
        EXPECT_TRUE(std::isfinite(sparkles->x()) && std::isfinite(sparkles->y()));
    }
}

TEST(PowerupMeter, AMeterWhosePicturesDoNotLoadHasNoFillAndSaysWhich) {
    // The level's slot 0 shows display colour 0, blue: its bar is garbage, and the mask is missing.
    struct Case {
        const char* what;
        std::map<std::string, std::optional<std::string>> changes;
        const char* named;
    };
    // A string replaces the file's bytes and nullopt removes the file, so the cases cover both a
    // picture that cannot be decoded and one that is absent.
    const std::vector<Case> cases = {
        {"an undecodable bar", {{"assets/textures/1x/powerups/powerup-bar-blue.png", std::string("not a png")}},
         "assets/textures/1x/powerups/powerup-bar-blue.png"},
        {"a missing mask", {{"assets/textures/1x/powerups/powerup-bar-mask.png", std::nullopt}},
         "assets/textures/1x/powerups/powerup-bar-mask.png"},
        {"a missing guide", {{"assets/textures/1x/powerups/powerup-sparkle-guide.png", std::nullopt}},
         "assets/textures/1x/powerups/powerup-sparkle-guide.png"},
    };
    // The override pins slot 0 to display colour 0. Only then is it certain that the meter asks
    // for the blue bar, the file the first case breaks.
    const std::string fixed = "<_nColorDisplayOverride>0</_nColorDisplayOverride>";
    const std::string colours = "<Color_0><_nWeight>1</_nWeight><_nPowerupType>Col</_nPowerupType>"
                                "<_nMeterThreshold>10</_nMeterThreshold>" + fixed + "</Color_0>"
                                "<Color_1><_nWeight>1</_nWeight><_nColorDisplayOverride>1</_nColorDisplayOverride></Color_1>";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::OverlayPackage package(c.changes);
        // Started before the rig because the pictures are loaded, and their failures logged, while
        // the rig is built.
        platform::log::Capture log;
        HudRig rig(1, HudRig::level(GRID, colours), 0, 480, 740, package.path().string());
        auto* meter = rig.v().meters().powerupMeters()[0].get();
        ASSERT_TRUE(meter);
        EXPECT_TRUE(log.contains(c.named)) << "the log names the file";
        // The guide only decides where the sparkles go. Without it the bar and its fill must still
        // work, whereas a broken bar or mask leaves the meter without a fill.
        const bool guideOnly = std::string(c.what) == "a missing guide";
        EXPECT_EQ(meter->hasFill(), guideOnly);
        EXPECT_EQ(meter->barTexture() != nullptr, guideOnly);
        // Counting, predicting, filling up and rendering all go on.
        setCount(rig, 0, 5);
        // Predicting has to cope with a meter that has no prediction threshold to set.
        highlight(rig, 0, 3);
        setCount(rig, 0, 10);
        HudRig::advanceClock(1);
        // Advancing the board and drawing it take the incomplete meter through the update and
        // render paths as well.
        rig.v().board().frames(2);
        rig.v().board().render(testsupport::SharedMedia::renderer());
        // Being full follows from the count, 10 of 10, and not from any picture.
        EXPECT_TRUE(meter->isFull());
        if (guideOnly) EXPECT_FALSE(meter->sparkleSpot(0.5));
    }
}

TEST(PowerupsHelper, ThePotentialPowerupPictureIsTheSlotsPlateUnderItsComboIcon) {
    // Slot 0 shows display colour 3 and slot 1 shows 0, so a picture that took the slot number for
    // the colour would get the wrong plate.
    HudRig rig(1, HudRig::level(GRID, "<Color_0><_nWeight>1</_nWeight><_nColorDisplayOverride>3</_nColorDisplayOverride>"
                                      "</Color_0><Color_1><_nWeight>1</_nWeight>"
                                      "<_nColorDisplayOverride>0</_nColorDisplayOverride></Color_1>"));
    auto* tm = rig.context().getRealization<::core::assets::textureManager::ITextureManager>();
    using ::zintaro::gameplay::board::powerups::PowerupsHelper;
    // Two type bits are set at once, which asks for a combo icon and not for that of a single
    // powerup.
    auto picture = PowerupsHelper::makePotentialPowerupTileSprite(tm, 0, 4 | 8);
    ASSERT_EQ(picture->numChildren(), 2);
    auto* plate = dynamic_cast<platform::scene::Image*>(picture->getChildAt(0));
    ASSERT_TRUE(plate);
    EXPECT_EQ(plate->texture(), tm->getTextureInAtlas("colorback_purple")) << "display colour 3 of slot 0";
    EXPECT_NEAR(plate->width(), 120, 1e-4);
    // Measured relative to the picture, whose origin is the centre of the tile, so a centred icon
    // has its middle at x = 0.
    const auto icon = picture->getChildAt(1)->getBounds(picture.get());
    EXPECT_NEAR(icon.width, 108, 1e-4);
    EXPECT_NEAR(icon.x + icon.width / 2, 0, 1e-3) << "centred";
    // A slot of -1 still yields a picture object, only one without children, so the caller gets no
    // null.
    EXPECT_EQ(PowerupsHelper::makePotentialPowerupTileSprite(tm, -1, 4)->numChildren(), 0);
}

TEST(PowerupMeter, DestroyingAMeterDisposesTheTexturesItMade) {
    for (int r : {1, 2}) {
        SCOPED_TRACE("r = " + std::to_string(r));
        HudRig rig(r, HudRig::level(GRID, HudRig::colour(0, "Col", 20) + HudRig::colour(1, "Row", 12)));
        // Shared copies keep the texture objects alive after the meters are gone, so that their
        // disposed state can still be read.
        std::vector<std::shared_ptr<platform::texture::Texture>> made;
        for (auto& m : rig.v().meters().powerupMeters()) {
            made.push_back(m->barTexture());
            made.push_back(m->maskTexture());
        }
        ASSERT_EQ(made.size(), 4u);
        for (auto& t : made) {
            ASSERT_TRUE(t);
            EXPECT_FALSE(t->root()->isDisposed());
            // Made from the texture set's own picture: 68 x 68 design pixels.
            EXPECT_EQ(t->root()->nativeWidthPx(), 68 * r);
        }
        auto* sparkles = rig.v().meters().powerupMeters()[0]->sparkles();
        ASSERT_TRUE(sparkles);
        auto& effects = rig.v().board().effects();
        // Taken before the row is destroyed, as other animations may be in the list too. Only the
        // difference matters: two fewer for two meters.
        const size_t listed = effects.animations().size();
        rig.v().meters().destroy();
        for (auto& t : made) EXPECT_TRUE(t->root()->isDisposed());
        // The sparkle animations went back to the effects manager.
        EXPECT_EQ(effects.animations().size(), listed - 2);
    }
}

// The real input path: the board's hover of a group and its taps.
TEST(PowerupMetersView, TheHoveredGroupPredictsItsUncagedTilesAndAMetGoalFreezesTheMeters) {
    // Row 0: five slot-1 tiles, two of them caged; under them a group of slot 0.
    const std::string layout = "11111\n00222\n20202\n02020\n20202";
    // The @ marks cage columns 1 and 3 of row 0. The score goal of 1 lets the first cleared group
    // win, and the 5 allowed moves leave some over for the party.
    const std::string extra = "<_gExtraPropertiesSpaces>\n.@.@.\n.....\n.....\n.....\n.....\n</_gExtraPropertiesSpaces>"
                              "<_nMovesAllowed>5</_nMovesAllowed><GoalCriteria><_nScore>1</_nScore></GoalCriteria>";
    for (int r : {1, 2}) {
        SCOPED_TRACE("r = " + std::to_string(r));
        HudRig rig(r, HudRig::level(layout,
                                    HudRig::colour(0, "Col", 20) + HudRig::colour(1, "Row", 10) + HudRig::colour(2),
                                    extra));
        auto& v = rig.v();
        auto* slot0 = v.meters().powerupMeters()[0].get();
        auto* slot1 = v.meters().powerupMeters()[1].get();
        v.board().frames(3);
        ASSERT_TRUE(v.board().hover(0, 0));
        // The hovered row has five tiles, but the two caged ones do not count: 3 of 10 predicts
        // 0.7.
        EXPECT_NEAR(*slot1->predictionThreshold(), 1 - 3.0 / 10, 1e-6);
        EXPECT_FLOAT_EQ(*slot0->predictionThreshold(), 1);
        // A null tile means that the finger has left the board, and the prediction falls back to
        // the actual fill.
        v.board().board().onHoverOverTile(nullptr);
        EXPECT_FLOAT_EQ(*slot1->predictionThreshold(), 1);

        // A group of slot 0 wins the level at once (a score of 1 is enough).
        ASSERT_TRUE(v.board().tap(0, 1));
        // Waits for the title frame by frame but gives up after 600, so a win that does not come
        // fails the next check and does not hang the test.
        for (int i = 0; i < 600 && !v.title(); ++i) v.board().frame();
        ASSERT_TRUE(v.title()) << "the win sequence began";
        // Read as soon as the title is there. These are the meters' own last counts, not the
        // model's, and the frozen meters must keep them.
        const int shown0 = slot0->previousCount(), shown1 = slot1->previousCount();
        const double pos0 = slot0->currentPos();
        // The party fires the moves left into the board: the model counts on, the meters stay.
        v.board().frames(600);
        const auto& counts = v.board().board().levelData()->powerupData().numTilesOfColorIDCleared();
        // Without a change in the model the checks below would pass even if the meters were not
        // frozen.
        EXPECT_TRUE(counts[0] != shown0 || counts[1] != shown1) << "the party changed the counts";
        EXPECT_EQ(slot0->previousCount(), shown0);
        EXPECT_EQ(slot1->previousCount(), shown1);
        // Compared as an exact value, since even a small tween of the fill would be a violation.
        EXPECT_DOUBLE_EQ(slot0->currentPos(), pos0);
    }
}

}  // namespace
}  // namespace zintaro::gameplay::view::powerups
