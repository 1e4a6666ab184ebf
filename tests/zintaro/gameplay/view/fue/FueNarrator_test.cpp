// The tutorial's speech bubble and callout arrow on the package's media at
// both texture sets: the bubble fitted to the real bitmap-font layout, the
// pop-in and the closing on the animation clock, the picture, and the arrow's
// bounce along its own axis.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "core/assets/textureManager/ITextureManager.h"
#include "core/ui/components/textfield/QovTextField.h"
#include "platform/log/Log.h"
#include "platform/tween/Juggler.h"
#include "support/FueRig.h"
#include "zintaro/gameplay/view/fue/FueCalloutArrow.h"
#include "zintaro/gameplay/view/fue/FueNarrator.h"

using platform::tween::Juggler;
using testsupport::FueRig;
using zintaro::gameplay::view::fue::FueCalloutArrow;
using zintaro::gameplay::view::fue::FueNarrator;

namespace {

// Each test builds a fresh FueRig, puts a narrator or an arrow into its overlay and then moves
// time by hand, so nothing waits on the real clock. Most positions and sizes are given in design
// pixels and multiplied by r, the texture set handed to the rig. The tweens run on the one
// Juggler::main(), which is shared between cases, so a test that builds several objects takes the
// old one down before the next. The closing and destroying tests hold weak or shared handles to
// tell an object that is merely disposed from one that is freed.
constexpr double PI = std::numbers::pi;

// The narrator joins the overlay before it is initialized, and the tests that build their own keep
// that order. The returned handle is a second owner beside the scene, so parent() and isDisposed()
// can still be asked after the narrator has left its parent.
std::shared_ptr<FueNarrator> narratorOn(FueRig& rig) {
    auto narrator = std::make_shared<FueNarrator>();
    rig.overlay().addChild(narrator);
    narrator->initialize(&rig.context());
    return narrator;
}

// The arrow gets its texture manager through the constructor and needs no initialize call. It
// stays hidden until showAt.
std::shared_ptr<FueCalloutArrow> arrowOn(FueRig& rig) {
    auto arrow = std::make_shared<FueCalloutArrow>(
        rig.context().getRealization<core::assets::textureManager::ITextureManager>());
    rig.overlay().addChild(arrow);
    return arrow;
}

}  // namespace

TEST(FueNarrator, TheBubbleFitsTheLaidOutGlyphsAtBothTextureSets) {
    // Smallest means that both minimums decide the size. LongLine is a single line wide enough to
    // set the width itself. ThreeLinesAt074 is a text whose box is narrowed to 0.74 of its full
    // width of 360 design pixels.
    enum class Fit { Smallest, LongLine, ThreeLinesAt074 };
    struct Case {
        const char* text;
        Fit fit;
    };
    const std::vector<Case> cases = {
        {"Hi", Fit::Smallest},
        {"Aww yeahh.", Fit::Smallest},  // one line: no narrower trial holds it, to the pixel
        {"Wait for it wait for it", Fit::LongLine},
        {"Tap the tiles of one group and fill up your big meter", Fit::ThreeLinesAt074},
    };
    for (int r : {1, 2}) {
        FueRig rig(r);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string("r = ") + std::to_string(r) + ", \"" + c.text + "\"");
            auto narrator = narratorOn(rig);
            narrator->setSpeechTextAt(240.0f * r, 300.0f * r, c.text, 0);
            auto* text = narrator->speechText();
            ASSERT_NE(text, nullptr);
            // These are the bounds of the glyphs as laid out, not of the text box, which is wider
            // than a short text.
            const auto glyphs = *text->textBounds();
            const double line = text->fontSize() * 1.5;  // more than one line's height, less than two
            switch (c.fit) {
                case Fit::Smallest:
                    EXPECT_EQ(narrator->fitFactor(), 1);
                    EXPECT_FLOAT_EQ(narrator->targetBubbleWidth(), 300.0f * r);
                    // The least size is 300 by 1.2 * 120 = 144 design pixels, so 600 by 288 at r =
                    // 2.
                    EXPECT_FLOAT_EQ(narrator->targetBubbleHeight(), 1.2f * 120 * r);
                    break;
                case Fit::LongLine:
                    // The two asserts check that the font really lays the text out as this case
                    // assumes: on one line, and wide enough (over about 214 pixels at r = 1) for
                    // 1.4 times its width to pass the minimum of 300.
                    ASSERT_LT(glyphs.height, line);
                    ASSERT_GT(glyphs.width * 1.4, 300.0 * r);
                    EXPECT_EQ(narrator->fitFactor(), 1);
                    EXPECT_NEAR(narrator->targetBubbleWidth(), glyphs.width * 1.4, 0.01);
                    // The height follows from the width: width / 2.5, then times 1.2. A bubble 350
                    // wide is thus 168 high. The minimum keeps the same proportion, 300 / 120 =
                    // 2.5.
                    EXPECT_NEAR(narrator->targetBubbleWidth() / (narrator->targetBubbleHeight() / 1.2), 2.5, 1e-4);
                    break;
                case Fit::ThreeLinesAt074:
                    ASSERT_GT(glyphs.height, 2 * line * 0.9);
                    // Compared exactly, so the factor must be the very double that the literal
                    // 0.74 gives, not one that rounding has moved.
                    EXPECT_EQ(narrator->fitFactor(), 0.74);
                    // No time has passed yet, so the text still has its small starting scale.
                    // Dividing by scaleX gives the width of the box itself: 360 * 0.74 = 266.4 at
                    // r = 1.
                    EXPECT_NEAR(text->width() / text->scaleX(), 360 * r * 0.74, 0.5);
                    // 0.13 is half of the 0.26 that was cut off. The narrowed box moves right by
                    // that share, 46.8 pixels at r = 1, and so stays centred where the full box
                    // would be.
                    EXPECT_NEAR(text->x(), 240.0 * r + 0.13 * 360 * r, 0.01);
                    EXPECT_NEAR(narrator->targetBubbleWidth(), glyphs.width * 1.4, 0.01);
                    break;
            }
            EXPECT_GE(narrator->targetBubbleWidth(), 300.0f * r);
            EXPECT_GE(narrator->targetBubbleHeight(), 1.2f * 120 * r);
            // Once popped in, the bubble has that size, about its centre.
            FueRig::advance(0.45);
            EXPECT_NEAR(narrator->bubble()->width(), narrator->targetBubbleWidth(), 0.05);
            EXPECT_NEAR(narrator->bubble()->height(), narrator->targetBubbleHeight(), 0.05);
            const auto frame = narrator->bubble()->getBounds(narrator.get());
            EXPECT_NEAR(frame.x + frame.width / 2, 240.0 * r, 0.05);
            EXPECT_NEAR(frame.y + frame.height / 2, 300.0 * r, 0.05);
            // The rig serves all cases of one r, so the narrator is removed and disposed before
            // the next one is added.
            narrator->removeFromParent(true);
        }
    }
}

TEST(FueNarrator, ACoordinateOfZeroOrLessKeepsThePlaceAndTheTextSitsTwoPixelsLower) {
    for (int r : {1, 2}) {
        SCOPED_TRACE("r = " + std::to_string(r));
        FueRig rig(r);
        auto narrator = narratorOn(rig);
        struct Step {
            float x, y;
            float bubbleX, bubbleY;
        };
        const float m = float(r);
        // The steps run on one narrator and build on each other, each axis on its own. The third
        // keeps x = 200 from the first while y moves to 100, and the fourth moves x to 150 and
        // keeps that 100.
        const std::vector<Step> steps = {
            {200 * m, 300 * m, 200 * m, 300 * m},
            {0, 0, 200 * m, 300 * m},
            {-5, 100 * m, 200 * m, 100 * m},
            {150 * m, 0, 150 * m, 100 * m},
        };
        for (const Step& s : steps) {
            narrator->setSpeechTextAt(s.x, s.y, "Hi", 0);
            EXPECT_FLOAT_EQ(narrator->bubble()->x(), s.bubbleX);
            EXPECT_FLOAT_EQ(narrator->bubble()->y(), s.bubbleY);
            EXPECT_FLOAT_EQ(narrator->speechText()->x(), s.bubbleX);
            // The offset is in design pixels as well: 2 at r = 1, 4 at r = 2.
            EXPECT_FLOAT_EQ(narrator->speechText()->y(), s.bubbleY + 2 * m);
        }
    }
}

TEST(FueNarrator, PopInAfterTheDelayAndClosingOnTheAnimationClock) {
    FueRig rig(1);
    auto narrator = narratorOn(rig);
    // With a delay of 0.3 s the pop-in starts at 0.4 s, is half-way at 0.55 s and ends at 0.7 s.
    // The steps below stop at 0.39, 0.55 and 0.71 s.
    narrator->setSpeechTextAt(240, 300, "Hi", 0.3);
    auto* text = narrator->speechText();
    auto* bubble = narrator->bubble();
    // Nothing before delay + 0.1 s.
    Juggler::main().advanceTime(0.39);
    EXPECT_EQ(text->alpha(), 0);
    EXPECT_FLOAT_EQ(text->scaleX(), 0.4f);
    EXPECT_EQ(bubble->alpha(), 0);
    // Half-way the back-out ease is beyond its end (overshoot 1.70158: 1.0877 of the way).
    Juggler::main().advanceTime(0.01 + 0.15);
    // The scale runs from 0.4 to 1, so it stands near 1.0526 here, above its final value.
    EXPECT_NEAR(text->scaleX(), 0.4 + 0.6 * 1.08770, 0.002);
    // Complete at delay + 0.4 s.
    Juggler::main().advanceTime(0.16);
    EXPECT_FLOAT_EQ(text->alpha(), 1);
    EXPECT_FLOAT_EQ(text->scaleX(), 1);
    EXPECT_FLOAT_EQ(bubble->alpha(), 1);
    EXPECT_NEAR(bubble->width(), narrator->targetBubbleWidth(), 0.05);

    // Closing: half a second, then the narrator leaves its parent and is disposed.
    narrator->closeAndDestroy();
    FueRig::advance(0.45);
    // At 0.45 s of the 0.5 s the narrator must still be in the scene, only partly faded.
    EXPECT_EQ(narrator->parent(), &rig.overlay());
    EXPECT_LT(bubble->alpha(), 1);
    FueRig::advance(0.1);
    EXPECT_EQ(narrator->parent(), nullptr);
    EXPECT_TRUE(narrator->isDisposed());
    // The accessors give null after disposal. The raw pointers text and bubble taken above are not
    // used from here on.
    EXPECT_EQ(narrator->bubble(), nullptr);
    EXPECT_EQ(narrator->speechText(), nullptr);
}

TEST(FueNarrator, AClosingWhoseContainerWentTouchesNothing) {
    FueRig rig(1);
    auto holder = std::make_shared<platform::scene::Sprite>();
    rig.overlay().addChild(holder);
    auto narrator = std::make_shared<FueNarrator>();
    holder->addChild(narrator);
    narrator->initialize(&rig.context());
    narrator->setSpeechTextAt(240, 300, "Hi", 0);
    FueRig::advance(0.5);
    narrator->closeAndDestroy();
    // 0.2 s into a closing of half a second, so its tweens are still running.
    FueRig::advance(0.2);
    // The container goes mid-closing, disposed with everything in it, and is freed.
    std::weak_ptr<FueNarrator> weak = narrator;
    // The test gives up its own handle first. Otherwise the narrator would outlive the holder and
    // the expiry check below could not succeed.
    narrator.reset();
    holder->removeFromParent(true);
    holder.reset();
    // Expiry shows that no running tween or pending callback owns the narrator.
    EXPECT_TRUE(weak.expired());
    // Runs well past the moment at which the closing would have ended, when a tween left behind
    // would reach into freed memory.
    FueRig::advance(1);
    EXPECT_FALSE(Juggler::main().isTweening(weak.lock().get()));
}

TEST(FueNarrator, APictureTakesTheEarlierOnesPlaceAndTheEarlierIsDisposed) {
    for (int r : {1, 2}) {
        SCOPED_TRACE("r = " + std::to_string(r));
        FueRig rig(r);
        auto narrator = narratorOn(rig);
        narrator->showBodyAt(160.0f * r, 150.0f * r, "arrowFromTilesToPowerupMeter", 1, -0.34f);
        // A shared handle keeps the first picture alive after it is replaced, so its disposal can
        // be checked.
        auto first = narrator->picture() ? narrator->picture()->shared() : nullptr;
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(narrator->pictureName(), "arrowFromTilesToPowerupMeter");
        EXPECT_FLOAT_EQ(first->x(), 160.0f * r);
        EXPECT_FLOAT_EQ(first->y(), 150.0f * r);
        EXPECT_NEAR(first->rotation(), -0.34, 1e-6);
        EXPECT_FALSE(first->touchable());
        // Pivot at the centre: the picture's bounds are centred on its place.
        const auto b = first->getBounds(narrator.get());
        EXPECT_NEAR(b.x + b.width / 2, 160.0 * r, 0.01);
        EXPECT_NEAR(b.y + b.height / 2, 150.0 * r, 0.01);
        // It lies under the bubble and the text.
        EXPECT_EQ(narrator->getChildIndex(first->parent()), 0);

        // The same name again, at another scale: the picture is built anew, not kept because the
        // name matches.
        narrator->showBodyAt(100.0f * r, 50.0f * r, "arrowFromTilesToPowerupMeter", 0.5f, 0);
        EXPECT_TRUE(first->isDisposed());
        EXPECT_EQ(first->parent(), nullptr);
        ASSERT_NE(narrator->picture(), nullptr);
        // The first picture is still held here, so its address cannot have been reused and the
        // comparison of pointers means something.
        EXPECT_NE(narrator->picture(), first.get());
        EXPECT_FLOAT_EQ(narrator->picture()->scaleX(), 0.5f);

        // A name without a picture in the atlas: logged, and none shown.
        auto second = narrator->picture()->shared();
        // The capture has to exist before the call whose message it is to catch.
        platform::log::Capture log;
        narrator->showBodyAt(100.0f * r, 50.0f * r, "noSuchPose", 1, 0);
        // The earlier picture goes even when nothing can take its place.
        EXPECT_TRUE(second->isDisposed());
        EXPECT_EQ(narrator->picture(), nullptr);
        EXPECT_TRUE(log.contains("narrator_noSuchPose"));
    }
}

TEST(FueCalloutArrow, TheAnchorBouncesAwayAlongTheArrowsAxisAndBackOnceASecond) {
    struct Case {
        double rotation;
        double dx, dy;  // the direction it swings to, in design pixels per pixel of bounce
    };
    // The direction is (-sin, cos) of the rotation with y pointing down: 0 swings down, a quarter
    // turn to the left, a half turn up.
    const std::vector<Case> cases = {{0, 0, 1}, {PI / 2, -1, 0}, {PI, 0, -1}};
    for (int r : {1, 2}) {
        FueRig rig(r);
        for (const Case& c : cases) {
            SCOPED_TRACE("r = " + std::to_string(r) + ", rotation " + std::to_string(c.rotation));
            // The juggler outlives the single case, so tweens left from the one before are dropped
            // before the new arrow starts.
            Juggler::main().purge();
            auto arrow = arrowOn(rig);
            EXPECT_FALSE(arrow->visible());
            const float x = 200.0f * r, y = 300.0f * r;
            arrow->showAt(x, y, float(c.rotation));
            EXPECT_TRUE(arrow->visible());
            EXPECT_EQ(arrow->alpha(), 1);
            const double far = 30.0 * r;
            struct At {
                double t, share;
            };
            for (At at : {At{0, 0}, At{0.5, 1}, At{1.0, 0}, At{1.5, 1}}) {
                // Time adds up over the loop in fixed steps of 0.5 s. The t values are not passed
                // on, so they must stay half a second apart.
                if (at.t > 0) FueRig::advance(0.5);
                EXPECT_NEAR(arrow->x(), x + c.dx * far * at.share, 0.01) << "at " << at.t << " s";
                EXPECT_NEAR(arrow->y(), y + c.dy * far * at.share, 0.01) << "at " << at.t << " s";
            }
            // The tip (the art's lower middle, turned over) is the anchor; the arrow
            // lies on the far side of it, where it swings to.
            auto* image = arrow->image();
            ASSERT_NE(image, nullptr);
            const auto tip = image->localToGlobal({image->texture()->frameWidth() / 2.0f, float(image->texture()->frameHeight())});
            const auto anchor = arrow->localToGlobal({0, 0});
            EXPECT_NEAR(tip.x, anchor.x, 0.01);
            EXPECT_NEAR(tip.y, anchor.y, 0.01);
            const auto body = image->getBounds(arrow.get());
            // In the arrow's own space the picture is centred on x and starts at y = 0, reaching
            // away from the anchor. It is drawn at 0.8 of the art's height.
            EXPECT_NEAR(body.x + body.width / 2, 0, 0.01);
            EXPECT_NEAR(body.y, 0, 0.01);
            EXPECT_NEAR(body.height, 0.8 * image->texture()->frameHeight(), 0.01);
            const auto shown = image->getBounds(&rig.overlay());
            // Projects the way from the anchor to the picture's centre onto the swing direction.
            // Half of the 0.8 height is 0.4, so art 100 pixels high gives 40. A negative result
            // would put the arrow on the wrong side.
            EXPECT_NEAR((shown.x + shown.width / 2 - arrow->x()) * c.dx + (shown.y + shown.height / 2 - arrow->y()) * c.dy,
                        0.4 * image->texture()->frameHeight(), 0.01);
            arrow->destroy();
        }
    }
}

TEST(FueCalloutArrow, TwoArrowsBounceEachAlongItsOwnAxis) {
    FueRig rig(1);
    auto down = arrowOn(rig);
    auto left = arrowOn(rig);
    down->showAt(100, 100, 0);
    // The second arrow starts a quarter of a second later, so the two are in different phases and
    // a shared position or axis would show.
    FueRig::advance(0.25);
    left->showAt(300, 100, float(PI / 2));
    FueRig::advance(0.25);
    // The first is at the end of its swing, the second half-way (quadratic ease-out: 3/4 of it).
    EXPECT_NEAR(down->x(), 100, 0.01);
    EXPECT_NEAR(down->y(), 130, 0.01);
    // After 0.25 s of its 0.5 s swing the ease gives 1 - 0.5 * 0.5 = 0.75, which puts x at 277.5.
    EXPECT_NEAR(left->x(), 300 - 30 * 0.75, 0.5);
    EXPECT_NEAR(left->y(), 100, 0.01);
    FueRig::advance(0.25);
    EXPECT_NEAR(left->x(), 270, 0.01);
    // The first arrow is on its way back. Only the range is checked, so this test does not fix the
    // ease of the return.
    EXPECT_LT(down->y(), 130);
    EXPECT_GT(down->y(), 100);
}

TEST(FueCalloutArrow, ADestroyedArrowIsNeverTouchedAgain) {
    FueRig rig(1);
    auto arrow = arrowOn(rig);
    arrow->showAt(100, 100, 0);
    // Half-way through the outward swing, so a tween is certainly in flight when the arrow is
    // destroyed.
    FueRig::advance(0.25);
    auto image = arrow->image()->shared();
    arrow->destroy();
    EXPECT_EQ(arrow->parent(), nullptr);
    EXPECT_TRUE(arrow->isDisposed());
    EXPECT_TRUE(image->isDisposed());
    EXPECT_EQ(arrow->image(), nullptr);
    EXPECT_FALSE(Juggler::main().isTweening(arrow.get()));
    // The position is noted after destroy, and a second of clock time must not move it.
    const float y = arrow->y();
    FueRig::advance(1);
    EXPECT_EQ(arrow->y(), y);
    // Freed mid-bounce, it is not touched either.
    std::weak_ptr<FueCalloutArrow> weak = arrow;
    arrow.reset();
    image.reset();
    EXPECT_TRUE(weak.expired());
    // Nothing is left to compare. The clock only has to run on without touching the freed arrow.
    FueRig::advance(2);
}
