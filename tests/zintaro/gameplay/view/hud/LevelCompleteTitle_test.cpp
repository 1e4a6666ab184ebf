// The level-complete title: its timeline on the animation clock, its 30 big
// star bursts, its place on the design canvas at both texture sets, its lines,
// and a title disposed before its end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

#include <pugixml.hpp>

#include "core/localization/LocalizationManager.h"
#include "core/ui/components/textfield/QovTextField.h"
#include "platform/scene/Image.h"
#include "platform/tween/Juggler.h"
#include "support/HudRig.h"
#include "zintaro/gameplay/board/events/GameEvent.h"
#include "zintaro/gameplay/view/gui/LevelCompleteTitle.h"

namespace zintaro::gameplay::view::gui {
namespace {

using testsupport::HudRig;
using GameEvent = ::zintaro::gameplay::board::events::GameEvent;
// The tests move the animation clock by hand in steps of this length, so times can only be
// resolved to about one step and the time tolerances are multiples of it.
constexpr double FRAME = 1.0 / 60;

const std::string LEVEL = HudRig::level("0101\n1010\n0101\n1010", HudRig::colour(0) + HudRig::colour(1));

// Notes the test time of each completion event on the board's bus. The listener captures this
// object's address, so it must not be copied or moved, and it has to be declared after the rig so
// that its destructor can still reach the bus.
struct Completions {
    HudRig& rig;
    std::vector<double> at;
    platform::events::ListenerKey key;
    double now = 0;
    explicit Completions(HudRig& r) : rig(r) {
        key = rig.v().board().bus().addSceneEventListener(GameEvent::LEVELS_COMPLETED_ANIMATION_COMPLETED,
                                                          [this](platform::events::Event&) { at.push_back(now); });
    }
    ~Completions() {
        rig.v().board().bus().removeSceneEventListener(GameEvent::LEVELS_COMPLETED_ANIMATION_COMPLETED, key);
    }
    // The small epsilon keeps rounding in the summed t from adding a step: 0.9 s is 54 steps, not
    // 55. The step runs before now is raised, so an event fired inside it is stamped with the time
    // at the step's start, up to one frame early.
    void advance(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += FRAME) {
            platform::tween::Juggler::main().advanceTime(FRAME);
            now += FRAME;
        }
    }
};

// The event alone makes the view build the title. The tests read title() directly afterwards,
// without a clock step in between.
void startTitle(HudRig& rig) {
    rig.v().board().bus().dispatchSceneEventWith(GameEvent::LEVELS_COMPLETED_ANIMATION_STARTED);
}

TEST(LevelCompleteTitle, FliesInHoldsAndAnnouncesItsEndAtOnePointSixSeconds) {
    for (int r : {1, 2}) {
        SCOPED_TRACE("r = " + std::to_string(r));
        HudRig rig(r, LEVEL);
        Completions done(rig);
        startTitle(rig);
        auto* title = rig.v().title();
        ASSERT_TRUE(title);
        EXPECT_EQ(rig.sounds.count("levelCompleteAppear"), 1);
        // Half of the 30 bursts exist as soon as the title starts; the other 15 must have joined
        // by the time it is centred.
        EXPECT_EQ(rig.systemsOf("starsBig").size(), 15u);
        auto* text = title->messageText();
        // On the design canvas: 600 x 160, top at 290, starting off the left edge.
        const auto& content = rig.v().board().content();
        // Measuring against the board's content takes the title's own scale into account, so one
        // set of design numbers serves both texture sets.
        auto box = text->getBounds(&content);
        EXPECT_NEAR(box.width, 600, 0.01);
        EXPECT_NEAR(box.height, 160, 0.01);
        EXPECT_NEAR(box.y, 290, 0.01);
        EXPECT_NEAR(box.x, -500, 0.01);
        EXPECT_EQ(text->fontName(), "berlin-sans-demi-yellow");
        // The font size is in texture pixels, 65 at r = 1 and 130 at r = 2, while the box above
        // stays the same on the canvas.
        EXPECT_FLOAT_EQ(float(text->fontSize()), 65.0f * float(r));

        done.advance(0.6 + FRAME);
        // The box is wider than the canvas, so centring gives (480 - 600) / 2 = -60, an equal
        // overhang on both sides.
        EXPECT_NEAR(text->getBounds(&content).x, -60, 0.01) << "centred on the canvas";
        EXPECT_EQ(rig.systemsOf("starsBig").size(), 30u);
        // 37 steps have run and 54 more follow, which puts the clock at about 1.52 s, still short
        // of the announcement.
        done.advance(0.9);
        EXPECT_TRUE(done.at.empty());
        // Seven more steps reach about 1.63 s, just past 1.6.
        done.advance(0.1 + FRAME);
        ASSERT_EQ(done.at.size(), 1u);
        EXPECT_NEAR(done.at[0], 1.6, 1.5 * FRAME);
        done.advance(0.6);
        // The resting place after the flight out is the canvas width plus the title's width plus
        // 100, so the box ends wholly beyond the right edge.
        EXPECT_NEAR(text->getBounds(&content).x, 480 + 600 + 100, 0.01);
        EXPECT_FALSE(title->visible());
        // The clock runs on after the title is hidden, since a repeated announcement would only
        // show up later.
        done.advance(2);
        EXPECT_EQ(done.at.size(), 1u) << "announced once";
    }
}

TEST(LevelCompleteTitle, TheBurstsShowAtDesignSizeOnBothSets) {
    std::vector<std::pair<float, float>> spread;
    for (int r : {1, 2}) {
        SCOPED_TRACE("r = " + std::to_string(r));
        HudRig rig(r, LEVEL);
        startTitle(rig);
        auto bursts = rig.systemsOf("starsBig");
        ASSERT_EQ(bursts.size(), 15u);
        for (const auto& b : bursts) {
            EXPECT_EQ(b->parent(), rig.v().title()) << "children of the title";
            // The title is shown at 1 / r; the burst undoes it.
            const auto m = b->getTransformationMatrix(&rig.v().board().content());
            // m.a is the horizontal scale from the burst to the canvas. It is 1 only if the
            // burst's own scale cancels the title's 1 / r.
            EXPECT_NEAR(m.a, 1, 1e-5);
            // The emitter's position is in the burst's own coordinates and has to go through the
            // matrix before it can be compared with the 480 x 740 canvas.
            const auto p = m.transform(b->emitterX(), b->emitterY());
            EXPECT_GE(p.x, 0);
            EXPECT_LT(p.x, 480);
            EXPECT_GE(p.y, 0);
            EXPECT_LT(p.y, 740);
        }
    }
}

// The rows of glyphs a text field shows: glyph tops grouped where they jump by
// more than half the font size.
int rowsOf(::core::ui::components::textfield::QovTextField& field) {
    // The field is laid out now, so that the walk below finds the glyph images of its current
    // text.
    field.redraw();
    std::vector<float> tops;
    // Walks the display tree depth first and notes the top of each image. It is a std::function
    // because it calls itself, which a plain auto lambda cannot do by its own name.
    std::function<void(const platform::scene::DisplayObject&)> walk = [&](const platform::scene::DisplayObject& o) {
        if (auto* image = dynamic_cast<const platform::scene::Image*>(&o)) {
            tops.push_back(image->getBounds(&field).y);
            return;
        }
        if (auto* c = dynamic_cast<const platform::scene::DisplayObjectContainer*>(&o))
            for (int i = 0; i < c->numChildren(); ++i) walk(*c->getChildAt(i));
    };
    walk(field);
    std::sort(tops.begin(), tops.end());
    int rows = tops.empty() ? 0 : 1;
    // Sorted tops of one row lie close together, so a gap between neighbours of more than a
    // quarter of the font size starts a new row: more than 16.25 at size 65.
    for (size_t i = 1; i < tops.size(); ++i)
        if (tops[i] - tops[i - 1] > field.fontSize() * 0.25) ++rows;
    return rows;
}

TEST(LevelCompleteTitle, TheLocaleTextsLineBreaksMakeItsLines) {
    struct Case {
        const char* text;
        int rows;
    };
    // The double backslash puts a backslash and the letter n into the text, not a line feed. The
    // title has to turn that pair into a line break itself.
    const std::vector<Case> cases = {{"Level\\nComplete!", 2}, {"Bravo!", 1}, {"One\\nTwo\\nThree", 3}};
    for (int r : {1, 2}) {
        HudRig rig(r, LEVEL);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.text) + " at r = " + std::to_string(r));
            // Builds a one-entry string table in memory. The rig is shared by the cases, so each
            // table has to replace the text of the case before it.
            pugi::xml_document doc;
            auto table = doc.append_child("Strings");
            auto s = table.append_child("String");
            s.append_attribute("id") = "levelCompleted";
            s.text() = c.text;
            rig.media->localization().addXMLLanguageData(table, "en-US");
            // Built directly, without the start event, and only after the table is loaded, so that
            // it picks up the new text.
            LevelCompleteTitle title(&rig.media->localization(), &rig.sounds, &rig.v().board().bus());
            EXPECT_EQ(rowsOf(*title.messageText()), c.rows);
            // Every line inside the banner's box (glyph ink may overhang by a pixel or two).
            auto bounds = title.messageText()->textBounds();
            ASSERT_TRUE(bounds);
            // 2.5 % of the box height: 4 texture pixels at r = 1 and 8 at r = 2.
            const float slack = 0.025f * 160 * float(r);
            EXPECT_LE(bounds->bottom(), 160.0f * float(r) + slack);
            EXPECT_GE(bounds->y, -slack);
            title.dispose();
        }
    }
}

TEST(LevelCompleteTitle, ATitleDisposedBeforeItsEndAnnouncesNothing) {
    HudRig rig(1, LEVEL);
    Completions done(rig);
    startTitle(rig);
    // One second is after the fly-in but before the end at 1.6 s, so the announcement is still
    // pending when the title goes.
    done.advance(1);
    auto* title = rig.v().title();
    title->removeFromParent();
    title->dispose();
    // Takes the clock to 3 s, well past the moment at which a surviving timer would have announced
    // the end.
    done.advance(2);
    EXPECT_TRUE(done.at.empty());
}

}  // namespace
}  // namespace zintaro::gameplay::view::gui
