// The tutorial's instruction views on the package's media: the factory, the
// scrim and tap modes through real touches on a stage, the texts, the
// teardown, the scrim's reach at every window size, and the 24 views read
// off the display list with a recording board view.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "core/localization/LocalizationManager.h"
#include "core/ui/components/textfield/QovTextField.h"
#include "platform/log/Log.h"
#include "platform/scene/TouchEvent.h"
#include "platform/tween/Juggler.h"
#include "support/FueRig.h"
#include "zintaro/gameplay/board/events/FueEvent.h"
#include "zintaro/gameplay/view/fue/FueCalloutArrow.h"
#include "zintaro/gameplay/view/fue/FueInstructionBaseView.h"
#include "zintaro/gameplay/view/fue/FueInstructionTable.h"
#include "zintaro/gameplay/view/fue/FueInstructionViewFactory.h"
#include "zintaro/gameplay/view/fue/FueNarrator.h"
#include "zintaro/gameplay/view/fue/Level10InstructionBreakGlassView.h"
#include "zintaro/gameplay/view/fue/Level14InstructionView.h"
#include "zintaro/gameplay/view/fue/Level16InstructionView.h"
#include "zintaro/gameplay/view/fue/Level19InstructionView.h"
#include "zintaro/gameplay/view/fue/Level1InstructionPowerupFilledView.h"
#include "zintaro/gameplay/view/fue/Level1InstructionPowerupView.h"
#include "zintaro/gameplay/view/fue/Level1InstructionView.h"
#include "zintaro/gameplay/view/fue/Level25InstructionView.h"
#include "zintaro/gameplay/view/fue/Level2InstructionGoalView.h"
#include "zintaro/gameplay/view/fue/Level2InstructionView.h"
#include "zintaro/gameplay/view/fue/Level33InstructionView.h"
#include "zintaro/gameplay/view/fue/Level37InstructionView.h"
#include "zintaro/gameplay/view/fue/Level3InstructionView.h"
#include "zintaro/gameplay/view/fue/Level4InstructionActivateAdjacentView.h"
#include "zintaro/gameplay/view/fue/Level58InstructionView.h"
#include "zintaro/gameplay/view/fue/Level6InstructionTryPowerup.h"
#include "zintaro/gameplay/view/fue/Level6InstructionUsePowerup.h"
#include "zintaro/gameplay/view/fue/Level6InstructionView.h"
#include "zintaro/gameplay/view/fue/Level6InstructionsTwoMasksLeft.h"
#include "zintaro/gameplay/view/fue/Level71InstructionView.h"
#include "zintaro/gameplay/view/fue/Level77InstructionView.h"
#include "zintaro/gameplay/view/fue/Level7InstructionView.h"
#include "zintaro/gameplay/view/fue/Level7InstructionWaitPowerupsFillView.h"
#include "zintaro/gameplay/view/fue/Level82InstructionView.h"

using platform::scene::TouchPhase;
using platform::tween::Juggler;
using testsupport::FueRig;
using zintaro::gameplay::board::events::FueEvent;
using namespace zintaro::gameplay::view::fue;

namespace {

// Rotation in radians expected of the listed arrows; the single exception is the arrow of id 23,
// which must stand at 0.
constexpr double HALF_PI = std::numbers::pi / 2;

// The view's class, told by its type alone.
std::string classOf(FueInstructionBaseView* v) {
// The cast also succeeds for a base class of the view, and the first match returns. Where one
// class in the list derives from another, the derived one has to come first, or its views would be
// reported under the base's name. The stringized type name is what gets compared with the table
// row's own view name, so the spelling matters too.
#define CLASS_OF(T) \
    if (dynamic_cast<T*>(v)) return #T;
    CLASS_OF(Level1InstructionPowerupFilledView)
    CLASS_OF(Level1InstructionPowerupView)
    CLASS_OF(Level1InstructionView)
    CLASS_OF(Level2InstructionGoalView)
    CLASS_OF(Level2InstructionView)
    CLASS_OF(Level3InstructionView)
    CLASS_OF(Level4InstructionActivateAdjacentView)
    CLASS_OF(Level6InstructionTryPowerup)
    CLASS_OF(Level6InstructionUsePowerup)
    CLASS_OF(Level6InstructionsTwoMasksLeft)
    CLASS_OF(Level6InstructionView)
    CLASS_OF(Level7InstructionWaitPowerupsFillView)
    CLASS_OF(Level7InstructionView)
    CLASS_OF(Level10InstructionBreakGlassView)
    CLASS_OF(Level14InstructionView)
    CLASS_OF(Level16InstructionView)
    CLASS_OF(Level19InstructionView)
    CLASS_OF(Level25InstructionView)
    CLASS_OF(Level33InstructionView)
    CLASS_OF(Level37InstructionView)
    CLASS_OF(Level58InstructionView)
    CLASS_OF(Level71InstructionView)
    CLASS_OF(Level77InstructionView)
    CLASS_OF(Level82InstructionView)
#undef CLASS_OF
    return "?";
}

// A view that shows a text with the modes it is given.
class ModesView : public FueInstructionBaseView {
public:
    // Takes the two modes directly, so a test can pair scrim and tap freely, without an id or a
    // table row behind the view.
    ModesView(bool scrim, bool tap, std::string text = "Hello") : _scrimOn(scrim), _tapOn(tap), _text(std::move(text)) {}
    void show() override { setNarratorSpeechText(mri(240), mri(200), _text, 0, _scrimOn, _tapOn); }
    // Forwards to getMessage so that a test can ask for the text of one id and compare the
    // returned string, without showing it in the bubble.
    std::string message(std::string_view id) { return getMessage(id); }

private:
    bool _scrimOn, _tapOn;
    std::string _text;
};

// Counts the close requests a view raises.
struct Closes {
    // A test may set this back to 0 between two touches, to count the requests of each touch on
    // its own.
    int count = 0;
    // Shared ownership keeps the view alive for as long as its requests are being counted.
    std::shared_ptr<FueInstructionBaseView> view;
    // The listener captures this, so a Closes must stay where it was built: a copy would have its
    // own count that the listener never raises. It must also outlive the last touch sent to the
    // view.
    explicit Closes(std::shared_ptr<FueInstructionBaseView> v) : view(std::move(v)) {
        view->addEventListener(FueEvent::CLOSE_CURRENT_INSTRUCTION, [this](platform::events::Event&) { ++count; });
    }
};

// Measures with no target space given. The tests feed the result straight back into touches, so it
// has to be in the coordinates that the rig's touches use.
platform::scene::Point centreOf(const platform::scene::DisplayObject& o) {
    const auto b = o.getBounds(nullptr);
    return {b.x + b.width / 2, b.y + b.height / 2};
}

}  // namespace

// Compares three sources for each id: this hand-written map, the factory's result and the table
// row. The ids are not level numbers: id 5 gives Level7InstructionView and id 7 gives
// Level1InstructionPowerupView. A new view needs an entry here as well as in classOf, or it is
// expected to be the first level's view.
TEST(FueInstruction, TheFactoryGivesEachIdItsViewAndEveryOtherValueTheFirstLevelsView) {
    const std::map<int, std::string> own = {
        {1, "Level1InstructionView"},
        {2, "Level2InstructionView"},
        {3, "Level3InstructionView"},
        {5, "Level7InstructionView"},
        {7, "Level1InstructionPowerupView"},
        {9, "Level1InstructionPowerupFilledView"},
        {10, "Level2InstructionGoalView"},
        {11, "Level6InstructionTryPowerup"},
        {12, "Level6InstructionUsePowerup"},
        {13, "Level6InstructionsTwoMasksLeft"},
        {14, "Level7InstructionWaitPowerupsFillView"},
        {16, "Level4InstructionActivateAdjacentView"},
        {17, "Level6InstructionView"},
        {20, "Level10InstructionBreakGlassView"},
        {23, "Level14InstructionView"},
        {25, "Level16InstructionView"},
        {27, "Level19InstructionView"},
        {29, "Level25InstructionView"},
        {31, "Level33InstructionView"},
        {32, "Level37InstructionView"},
        {33, "Level58InstructionView"},
        {35, "Level71InstructionView"},
        {36, "Level77InstructionView"},
        {37, "Level82InstructionView"},
    };
    // Runs from below zero to one past the highest id, 37, so it also meets the gaps between. Id
    // 4, for example, is not in the map: the factory must still give a Level1InstructionView,
    // while the table has no row for it.
    for (int id = -1; id <= 38; ++id) {
        SCOPED_TRACE("id " + std::to_string(id));
        auto a = FueInstructionViewFactory::getFueInstruction(id);
        // Both views are held at the same time. If the first were released before the second was
        // made, the new one could get the same address and the comparison would prove nothing.
        auto b = FueInstructionViewFactory::getFueInstruction(id);
        ASSERT_NE(a, nullptr);
        EXPECT_NE(a, b);  // a new view each time
        const auto it = own.find(id);
        const std::string expected = it == own.end() ? "Level1InstructionView" : it->second;
        EXPECT_EQ(classOf(a.get()), expected);
        // The row the view runs names the same class.
        if (it != own.end()) {
            // Has to be an ASSERT, because the next line reads through the pointer.
            ASSERT_NE(FueInstructionTable::row(id), nullptr);
            EXPECT_EQ(FueInstructionTable::row(id)->view, expected);
        } else {
            EXPECT_EQ(FueInstructionTable::row(id), nullptr);
        }
    }
}

// The scrim is there in all four pairings; the modes decide only whether it is visible and how
// opaque it is. It shows when either mode is on, because a view that closes on a tap needs
// something to catch the tap even when nothing is dimmed. Whether a touch closes depends on the
// tap mode alone.
TEST(FueInstruction, ScrimAndTapModesDecideWhatShowsAndWhatAnEndedTouchCloses) {
    struct Case {
        bool scrim, tap;
        bool scrimShown;
        // Opacity 0.4 seconds after show(), when the fade has to be over.
        float alphaAt04;
        bool scrimCloses, bubbleCloses;
    };
    const std::vector<Case> cases = {
        {true, true, true, 0.6f, true, true},
        {true, false, true, 0.6f, false, false},
        {false, true, true, 0.0f, true, true},  // clear, and still taking every touch
        {false, false, false, 0.0f, false, false},
    };
    // The whole table runs at both texture scales. The touch points are the same for both, since
    // they are window positions.
    for (int r : {1, 2}) {
        FueRig rig(r);
        for (const Case& c : cases) {
            SCOPED_TRACE("r = " + std::to_string(r) + ", scrim " + std::to_string(c.scrim) + ", tap " + std::to_string(c.tap));
            auto view = std::make_shared<ModesView>(c.scrim, c.tap);
            // Listens before the view is shown, so a request raised by show() itself would be
            // counted too and break the zero expected below.
            Closes closes(view);
            rig.show(view);
            FueRig::advance(0.4);
            ASSERT_NE(view->scrim(), nullptr);
            EXPECT_EQ(view->scrim()->visible(), c.scrimShown);
            EXPECT_NEAR(view->scrim()->alpha(), c.alphaAt04, 1e-4);
            EXPECT_EQ(view->tapToClose(), c.tap);

            const auto bubble = centreOf(*view->narrator()->bubble());
            // A point near the lower left, far from the bubble at 240, 200, so that the touch
            // lands on the scrim when it is visible.
            const platform::scene::Point away{20, 700};
            // Hover and motion never close.
            rig.touch(TouchPhase::Hover, bubble.x, bubble.y);
            rig.touch(TouchPhase::Hover, away.x, away.y);
            // This touch starts on the scrim and is dragged onto the bubble. The count is checked
            // before it ends, which shows that neither its start nor its movement closes.
            rig.touch(TouchPhase::Began, away.x, away.y);
            rig.touch(TouchPhase::Moved, bubble.x, bubble.y);
            EXPECT_EQ(closes.count, 0);
            rig.touch(TouchPhase::Ended, bubble.x, bubble.y);  // began on the scrim: the scrim's touch
            EXPECT_EQ(closes.count, c.scrimCloses ? 1 : 0);
            // What lies under the point: the scrim at alpha 0 takes the touch as well as at 0.6.
            auto* under = rig.stage().hitTest(away, true);
            // The hit is a child of the scrim, not the scrim itself, hence the comparison with the
            // parent. With both modes off the scrim is hidden, so the expected answer is false,
            // whether the hit test finds something else or nothing.
            EXPECT_EQ(under && under->parent() == view->scrim(), c.scrimShown);

            // Clears the request from the drag. The view has not been destroyed yet, so it still
            // listens and the tap below starts from zero.
            closes.count = 0;
            rig.tap(bubble.x, bubble.y);
            EXPECT_EQ(closes.count, c.bubbleCloses ? 1 : 0);  // the narrator and the view hear it: one request
            view->destroy();
            view->removeFromParent(true);
            // Runs past the half second for which the narrator stays after destroy(), so that
            // nothing of this case is still moving when the next one starts.
            FueRig::advance(0.6);
        }
    }
}

// A backslash followed by n, two characters in the table, becomes one line break. Everything else
// comes through untouched: a backslash before t, a backslash at the very end, markup, entities and
// placeholders. So "One\\nTwo" in this source is the table text One\nTwo, shown on two lines.
TEST(FueInstruction, GetMessageGivesPlainTextWithItsLineBreaksAndEmptyForAMissingText) {
    struct Case {
        std::string id;
        std::optional<std::string> table;  // none: the id has no text
        std::string shown;
    };
    const std::vector<Case> cases = {
        {"fue_level7_fillbothbars", std::nullopt, "Fill up both\npowerup meters!"},  // the shipped table
        {"probe.breaks", "One\\nTwo\\n\\nThree\\n", "One\nTwo\n\nThree\n"},
        {"probe.plain", "Just a text", "Just a text"},
        {"probe.others", "C:\\temp \\t n\\", "C:\\temp \\t n\\"},
        {"probe.markup", "<b>{0}</b> %name% &amp;", "<b>{0}</b> %name% &amp;"},  // shown as written
        {"probe.missing", "", ""},
    };
    std::map<std::string, std::optional<std::string>> texts;
    // Ids without a value are left out of the overrides, so that the shipped text stays in use.
    // Passing the empty optional on to the rig would take the text away, as the next test does on
    // purpose.
    for (const Case& c : cases)
        if (c.table) texts[c.id] = *c.table;
    FueRig rig(1, "en-US", 480, 740, texts);
    // Gives the placeholder a value that could be put in, so the %name% kept in the expected text
    // shows that getMessage makes no substitution.
    rig.strings().defineSubstitution("name", "Robert");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        auto view = std::make_shared<ModesView>(true, true);
        rig.show(view);
        // Starts after show(), so the entries counted below come from the message() call and not
        // from showing the view.
        platform::log::Capture log;
        EXPECT_EQ(view->message(c.id), c.shown);
        size_t named = 0;
        for (const auto& e : log.entries())
            if (e.channel == "tutorial" && e.text.find(c.id) != std::string::npos) ++named;
        // The missing text must be reported exactly once, by its id; a text that was found must
        // not be reported at all.
        EXPECT_EQ(named, c.id == "probe.missing" ? 1u : 0u);
        view->destroy();
        view->removeFromParent(true);
    }
}

// A missing text must not trap the player: the bubble still pops in at its usual width and a tap
// on it still raises the close request.
TEST(FueInstruction, AnInstructionWhoseTextIsMissingShowsNoTextAndClosesAsUsual) {
    // An empty optional removes the text of this id from the rig's table.
    FueRig rig(1, "de-DE", 480, 740, {{"fue_level3_funfact", std::nullopt}});
    auto view = FueInstructionViewFactory::getFueInstruction(3);
    Closes closes(view);
    // Has to be open before show(), because that is when the view looks up its text.
    platform::log::Capture log;
    rig.show(view);
    EXPECT_EQ(view->text(), "");
    EXPECT_TRUE(log.contains("fue_level3_funfact"));
    FueRig::advance(0.8);
    // Read 0.8 seconds after show(). The row's delay is 0.3 seconds and the pop-in is over well
    // within the rest, so the width has settled.
    EXPECT_NEAR(view->narrator()->bubble()->width(), 300, 0.05);
    // The anchor of this row's bubble, so the tap lands on the bubble although it holds no text.
    rig.tap(240, 150);
    EXPECT_EQ(closes.count, 1);
}

// Id 10 suits this because its row has an arrow and closes on a tap, so arrow, scrim, narrator and
// touch listeners are all in place before destroy(). Its scrim is clear, yet it has to be taken
// down like a dimmed one.
TEST(FueInstruction, DestroyTakesArrowAndScrimAtOnceAndTheNarratorHalfASecondLater) {
    FueRig rig(1);
    auto view = FueInstructionViewFactory::getFueInstruction(10);
    rig.show(view);
    FueRig::advance(0.5);
    // Shared handles keep the arrow, the narrator and the scrim alive past destroy(), so that
    // their parent and disposed state can still be read. The raw scrim pointer is not used again
    // after the teardown.
    auto arrow = view->calloutArrow()->shared();
    auto narrator = view->narrator()->shared();
    auto* scrim = view->scrim();
    ASSERT_TRUE(arrow && narrator && scrim);
    auto scrimHandle = scrim->shared();
    ASSERT_TRUE(view->hasEventListener(platform::scene::TouchEvent::TOUCH));
    view->destroy();
    EXPECT_EQ(arrow->parent(), nullptr);
    EXPECT_TRUE(arrow->isDisposed());
    EXPECT_EQ(scrimHandle->parent(), nullptr);
    EXPECT_TRUE(scrimHandle->isDisposed());
    EXPECT_EQ(view->scrim(), nullptr);
    EXPECT_FALSE(view->hasEventListener(platform::scene::TouchEvent::TOUCH));
    EXPECT_FALSE(narrator->hasEventListener(platform::scene::TouchEvent::TOUCH));
    // The narrator closes on the view for half a second, then goes.
    EXPECT_EQ(narrator->parent(), view.get());
    // The two advances bracket the half second: at 0.45 the narrator must still be there, at 0.55
    // it must be gone.
    FueRig::advance(0.45);
    EXPECT_EQ(narrator->parent(), view.get());
    FueRig::advance(0.1);
    EXPECT_EQ(narrator->parent(), nullptr);
    EXPECT_EQ(view->numChildren(), 0);
    // A destroyed view no longer asks to close.
    Closes closes(view);
    // The view is still on the stage and the tap falls close to where its bubble stood, at 230,
    // 450. The zero therefore comes from destroy() having ended the listening, not from a tap that
    // missed.
    rig.tap(240, 450);
    EXPECT_EQ(closes.count, 0);
}

// One view lives through all six window sizes for each starting size, so growing, shrinking and
// turning from tall to wide are all covered, 36 pairs for each scale.
TEST(FueInstruction, TheScrimCoversTheWholeWindowAtEverySizeAndAfterAResize) {
    struct Size {
        int w, h;
    };
    const std::vector<Size> sizes = {{480, 740}, {320, 480}, {240, 800}, {1080, 1920}, {1600, 900}, {700, 700}};
    for (int r : {1, 2}) {
        for (const Size& start : sizes) {
            FueRig rig(r, "en-US", start.w, start.h);
            auto view = std::make_shared<ModesView>(true, true);
            rig.show(view);
            for (const Size& now : sizes) {
                SCOPED_TRACE("r = " + std::to_string(r) + ", " + std::to_string(start.w) + "x" + std::to_string(start.h) +
                             " then " + std::to_string(now.w) + "x" + std::to_string(now.h));
                rig.resize(now.w, now.h);
                // The bounds are read right after this call with no time advanced, so the scrim
                // has to reach its new size at once and not through a tween.
                view->resizeScrim();
                // The scrim may reach past the window but must not fall short: left and top at 0
                // or less, right and bottom at the window's size or more.
                const auto b = view->scrim()->getBounds(nullptr);
                EXPECT_LE(b.x, 0);
                EXPECT_LE(b.y, 0);
                EXPECT_GE(b.x + b.width, float(now.w));
                EXPECT_GE(b.y + b.height, float(now.h));
                // Centred on the canvas.
                const auto canvas = rig.overlay().localToGlobal({240.0f * r, 370.0f * r});
                EXPECT_NEAR(b.x + b.width / 2, canvas.x, 0.5);
                EXPECT_NEAR(b.y + b.height / 2, canvas.y, 0.5);
            }
        }
    }
}

// Each row below is written out by hand and not taken from FueInstructionTable, so a changed value
// there fails here until both agree. Positions are given for r = 1 and multiplied by r, or
// measured values divided by it, before comparing.
TEST(FueInstruction, EveryViewShowsItsRowReadOffTheDisplayList) {
    struct Arrow {
        double x, y, rotation;
    };
    struct Case {
        int id;
        std::string text;  // a string-table id, or "=" and a fixed text
        double bubbleX, bubbleY;
        double delay;
        bool scrim, tap, move, nextLevel;
        std::vector<Arrow> arrows;
        std::string picture;
        std::vector<std::string> steps;  // "text": where the bubble got its text
    };
    // Used for the arrow of id 1, which comes to x = 16 + 3.2 * 56 = 195.2 and y = 112 + 4 * 56 =
    // 336.
    const double d = 56;
    // The order of the steps is part of the expectation. For most rows the text is set before the
    // board is asked for anything, but ids 14 and 20 work on the board first, so "text" comes last
    // there.
    const std::vector<Case> cases = {
        {1, "fue_level1_clickgroupoftiles", 240, 120, 0.7, true, false, true, false, {{16 + 3.2 * d, 112 + 4 * d, HALF_PI}}, "", {"text", "lift 3 3"}},
        {7, "fue_level1_fillupbar", 300, 300, 0.2, true, false, true, false, {}, "arrowFromTilesToPowerupMeter", {"text", "lift 0 0", "meters up"}},
        {9, "fue_level1_awwyeah", 240, 200, 0.2, true, true, true, true, {}, "", {"text"}},
        {2, "fue_level2_fillthisbar", 240, 220, 0.3, true, true, true, false, {{350, 70, HALF_PI}}, "", {"text", "meters up"}},
        {10, "fue_level2_goal", 230, 450, 0.1, false, true, true, false, {{190, 660, HALF_PI}}, "", {"text"}},
        {3, "fue_level3_funfact", 240, 150, 0.3, true, true, true, false, {}, "", {"text"}},
        {11, "=Try using a Powerup to hit these Masks!", 240, 325.6, 0.1, true, true, true, false, {}, "", {"text", "meters up", "masks up"}},
        {12, "=Click any of these tiles to activate its powerup!", 240, 325.6, 0.1, true, false, true, false, {}, "", {"text", "meters back", "edge powerups up"}},
        {13, "=Great!\nOnly 2 Masks left!", 240, 370, 0.2, true, true, true, false, {}, "", {"text", "tiles back", "masks up"}},
        {5, "fue_level7_youcancreatecombo", 240, 200, 0.3, true, true, true, false, {}, "", {"text"}},
        {14, "fue_level7_fillbothbars", 290, 190, 0.2, true, true, false, false, {}, "", {"meters up", "text"}},
        {23, "fue_level14_newpowerup", 240, 370, 0.3, false, true, false, false, {{210, 90, 0}}, "", {"text"}},
        {31, "fue_level33_baddies", 240, 420, 0.3, false, true, false, false, {}, "", {"text"}},
        {16, "fue_level4_activateadjacent", 240, 200, 0.3, true, true, true, false, {}, "", {"text"}},
        {17, "fue_level6_usepowerups", 240, 200, 0.3, true, true, true, false, {}, "", {"text"}},
        {20, "fue_level10_breakunderneath", 240, 90, 0.3, true, false, true, false, {}, "", {"lift 1 1", "text"}},
        {25, "fue_level16_doubleglass", 240, 370, 0.3, false, true, false, false, {}, "", {"text"}},
        {27, "fue_level19_liana", 240, 370, 0.3, false, true, false, false, {{270, 60, HALF_PI}}, "", {"text"}},
        {29, "fue_level25_lianamachine", 240, 470, 0.3, false, true, false, false, {{300, 150, HALF_PI}}, "", {"text"}},
        {32, "fue_level37_powerup", 240, 420, 0.3, false, true, false, false, {{380, 100, HALF_PI}}, "", {"text"}},
        {33, "fue_level58_caged", 240, 420, 0.3, false, true, false, false, {{230, 120, HALF_PI}}, "", {"text"}},
        {35, "fue_level71_magicgem", 240, 420, 0.3, false, true, false, false, {{160, 140, HALF_PI}}, "", {"text"}},
        {36, "fue_level77_slash", 240, 450, 0.3, false, true, false, false, {{410, 105, HALF_PI}, {410, 190, HALF_PI}}, "", {"text"}},
        {37, "fue_leve82_blackhole", 240, 270, 0.3, false, true, false, false, {{160, 430, HALF_PI}}, "", {"text"}},
    };
    for (int r : {1, 2}) {
        FueRig rig(r, "de-DE");
        for (const Case& c : cases) {
            SCOPED_TRACE("r = " + std::to_string(r) + ", id " + std::to_string(c.id));
            auto view = FueInstructionViewFactory::getFueInstruction(c.id);
            auto& board = rig.boardView();
            // The recording board belongs to the rig and is shared by all the rows, so the steps
            // of the row before have to be cleared.
            board.reset();
            // Each step notes whether the bubble had its text by then.
            board.mark = [&view] { return view->text().empty() ? "" : "text"; };
            rig.show(view);
            // Closes the recording after show(), so that a text set with no board request after
            // it, as for ids 9 and 14, still gets its step.
            board.finish();

            // The text: German from the table, the fixed texts of level 6 English.
            std::string expected;
            if (c.text[0] == '=') {
                expected = c.text.substr(1);
            } else {
                const std::string german = *rig.strings().getString(c.text, std::string("de-DE"));
                // Makes sure that the two languages differ for this id; otherwise the check below
                // would also pass for a view that showed the English text.
                EXPECT_NE(german, *rig.strings().getString(c.text, std::string("en-US")));
                // Works out the line breaks on its own instead of calling getMessage, so a mistake
                // there cannot hide in the expected value. The extra step of i skips the n of the
                // pair.
                for (size_t i = 0; i < german.size(); ++i) {
                    if (german[i] == '\\' && i + 1 < german.size() && german[i + 1] == 'n') {
                        expected += '\n';
                        ++i;
                    } else {
                        expected += german[i];
                    }
                }
            }
            EXPECT_EQ(view->text(), expected);
            EXPECT_EQ(view->narrator()->speechText()->text(), expected);

            auto* narrator = view->narrator();
            EXPECT_FLOAT_EQ(narrator->bubble()->x(), float(c.bubbleX * r));
            EXPECT_FLOAT_EQ(narrator->bubble()->y(), float(c.bubbleY * r));
            // The text sits 2 units below the bubble's anchor: for id 1 at 122, which is 244 at r
            // = 2.
            EXPECT_FLOAT_EQ(narrator->speechText()->y(), float((c.bubbleY + 2) * r));
            // Pop-in after the delay.
            FueRig::advance(c.delay + 0.05);
            EXPECT_EQ(narrator->speechText()->alpha(), 0);
            FueRig::advance(0.4);
            EXPECT_FLOAT_EQ(narrator->speechText()->alpha(), 1);

            EXPECT_EQ(view->scrim()->visible(), c.scrim || c.tap);
            EXPECT_NEAR(view->scrim()->alpha(), c.scrim ? 0.6 : 0, 1e-4);
            EXPECT_EQ(view->tapToClose(), c.tap);
            EXPECT_EQ(view->isNeedCloseOnMove(), c.move);
            EXPECT_EQ(view->goNextLevelOnClose(), c.nextLevel);

            // Counts visible arrows only: the views without a listed arrow still have a callout
            // arrow among their children, as the index checks below require. The target is
            // compared, not the current position, because the arrow moves around its anchor.
            std::vector<Arrow> arrows;
            for (size_t i = 0; auto* arrow = view->arrowAt(i); ++i)
                if (arrow->visible()) arrows.push_back({arrow->targetX() / r, arrow->targetY() / r, arrow->rotation()});
            // Stops here on a mismatch, since the loop below indexes both lists by the same i.
            ASSERT_EQ(arrows.size(), c.arrows.size());
            for (size_t i = 0; i < arrows.size(); ++i) {
                EXPECT_NEAR(arrows[i].x, c.arrows[i].x, 1e-3);
                EXPECT_NEAR(arrows[i].y, c.arrows[i].y, 1e-3);
                EXPECT_NEAR(arrows[i].rotation, c.arrows[i].rotation, 1e-6);
            }
            // Children, from the bottom: scrim, arrow, narrator, and the second arrow on top.
            EXPECT_EQ(view->getChildIndex(view->scrim()), 0);
            EXPECT_EQ(view->getChildIndex(view->calloutArrow()), 1);
            EXPECT_EQ(view->getChildIndex(view->narrator()), 2);
            // Id 36 is the row that lists two arrows.
            if (auto* second = view->arrowAt(1)) EXPECT_EQ(view->getChildIndex(second), 3);

            EXPECT_EQ(narrator->pictureName(), c.picture);
            if (!c.picture.empty()) {
                ASSERT_NE(narrator->picture(), nullptr);
                EXPECT_FLOAT_EQ(narrator->picture()->x(), 160.0f * r);
                EXPECT_FLOAT_EQ(narrator->picture()->y(), 150.0f * r);
                EXPECT_NEAR(narrator->picture()->rotation(), -0.34, 1e-6);
            }
            EXPECT_EQ(board.steps, c.steps);

            view->destroy();
            view->removeFromParent(true);
            // The callback refers to the local view variable, which ends with this pass of the
            // loop, so the board must let go of it here.
            board.mark = nullptr;
            FueRig::advance(0.6);
        }
    }
}

// Ids 1, 7, 12 and 20 have tap-to-close off in their rows and wait for a move. With nothing to
// play they would never close, so they must switch to closing on a tap. With something lifted they
// must keep waiting and ignore the tap.
TEST(FueInstruction, AViewWaitingForAMoveOnWhatItLiftedClosesOnATapWhenNothingPlayableWasLifted) {
    struct Case {
        int id;
        int lifted;
        bool tap;
    };
    const std::vector<Case> cases = {
        {1, 0, true}, {7, 0, true}, {12, 0, true}, {20, 0, true},
        {1, 2, false}, {7, 3, false}, {12, 1, false}, {20, 2, false},
        {3, 0, true}, {14, 0, true},  // tap-to-close views anyway
    };
    FueRig rig(1);
    for (const Case& c : cases) {
        SCOPED_TRACE("id " + std::to_string(c.id) + ", lifted " + std::to_string(c.lifted));
        // Has to be set before show(), because the view has settled its mode by the time show()
        // returns.
        rig.boardView().lifted = c.lifted;
        auto view = FueInstructionViewFactory::getFueInstruction(c.id);
        Closes closes(view);
        platform::log::Capture log;
        rig.show(view);
        EXPECT_EQ(view->tapToClose(), c.tap);
        // The switch is logged for the views that change their mode. Ids 3 and 14 close on a tap
        // by their rows, so nothing lifted is no news there.
        EXPECT_EQ(log.contains("lifted nothing a tap can play"), c.tap && c.id != 3 && c.id != 14);
        FueRig::advance(0.5);
        // Far below the bubbles of these rows, whose lowest anchor is at 325.6, so the tap tests
        // the scrim and not the narrator.
        rig.tap(240, 600);
        EXPECT_EQ(closes.count, c.tap ? 1 : 0);
        view->destroy();
        view->removeFromParent(true);
        FueRig::advance(0.6);
    }
}

// Both runs use the same 960 by 1480 window and differ only in the texture scale, so each measured
// place must come out the same in window coordinates.
TEST(FueInstruction, AtTwiceTheTextureSetEveryViewShowsAtTheSameWindowPlaces) {
    struct Place {
        float x, y;
    };
    auto places = [](int r) {
        std::map<int, std::vector<Place>> out;
        // The rig lives inside the call, so the first one is gone before the second is built.
        FueRig rig(r, "en-US", 960, 1480);
        // Walks the table itself, so a newly added row is covered without a change here.
        for (const auto& row : FueInstructionTable::rows()) {
            auto view = FueInstructionViewFactory::getFueInstruction(row.id);
            rig.show(view);
            FueRig::advance(1.2);  // popped in, each arrow back at its anchor
            // The order of the entries must be the same in both runs, because they are compared by
            // index: bubble corner, bubble size, text, arrows, picture if there is one, scrim
            // corner.
            auto& list = out[row.id];
            const auto bubble = view->narrator()->bubble()->getBounds(nullptr);
            list.push_back({bubble.x, bubble.y});
            list.push_back({bubble.width, bubble.height});
            const auto text = view->narrator()->speechText()->localToGlobal({0, 0});
            list.push_back({text.x, text.y});
            // Takes hidden arrows as well, unlike the test of the display list.
            for (size_t i = 0; auto* arrow = view->arrowAt(i); ++i) {
                const auto a = arrow->localToGlobal({0, 0});
                list.push_back({a.x, a.y});
            }
            if (auto* picture = view->narrator()->picture()) {
                // The picture is turned, so its centre is compared instead of a corner of its
                // bounds.
                const auto p = picture->getBounds(nullptr);
                list.push_back({p.x + p.width / 2, p.y + p.height / 2});
            }
            const auto scrim = view->scrim()->getBounds(nullptr);
            list.push_back({scrim.x, scrim.y});
            view->destroy();
            view->removeFromParent(true);
            FueRig::advance(0.6);
        }
        return out;
    };
    const auto one = places(1);
    const auto two = places(2);
    for (const auto& [id, list] : one) {
        SCOPED_TRACE("id " + std::to_string(id));
        const auto& other = two.at(id);
        // A part that shows at one scale only, such as the picture, changes the length of the
        // list. The test stops here then, before unlike places are compared or an index runs past
        // the end.
        ASSERT_EQ(list.size(), other.size());
        for (size_t i = 0; i < list.size(); ++i) {
            EXPECT_NEAR(list[i].x, other[i].x, 1.5) << "place " << i;
            EXPECT_NEAR(list[i].y, other[i].y, 1.5) << "place " << i;
        }
    }
}
