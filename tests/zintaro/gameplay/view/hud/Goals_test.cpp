// The goals box and its subgoal views on the real board model, and the goal
// presenters that the goal banner shows, at both texture sets.
#include <gtest/gtest.h>

#include "core/assets/textureManager/ITextureManager.h"
#include "core/localization/LocalizationManager.h"
#include "core/ui/components/textfield/QovTextField.h"
#include "platform/scene/Image.h"
#include "platform/tween/Juggler.h"
#include "support/HudRig.h"
#include "zintaro/gameplay/board/Board.h"
#include "zintaro/gameplay/board/events/GameEvent.h"
#include "zintaro/gameplay/board/goals/BoardStats.h"
#include "zintaro/gameplay/board/goals/Goal.h"
#include "zintaro/gameplay/board/powerups/PowerupType.h"
#include "zintaro/gameplay/view/goals/SubGoalsBox.h"
#include "zintaro/gameplay/view/goals/goal/GoalDisplayInfoFactory.h"
#include "zintaro/gameplay/view/goals/subgoals/SubGoalView.h"

namespace zintaro::gameplay::view::goals {
namespace {

using testsupport::HudRig;
using GameEvent = ::zintaro::gameplay::board::events::GameEvent;
namespace model = ::zintaro::gameplay::board;

// Levels are written as text, a tile layout plus XML goal criteria, and HudRig builds the real
// board, goal and views from them. The view tests then change the board's statistics, announce the
// change by an event and look at labels, icons and check marks, moving the animation clock by hand
// where a tween has to finish. The presenter tests go past the views: they ask the factory for a
// presenter of the rig's goal and check its texts and icon. Sizes and places in the view tests are
// mostly design pixels times r, the texture set.
const std::string GRID = "0101\n1010\n0101\n1010";

// The criteria are sibling XML elements inside one GoalCriteria, so a level with several subgoals
// is made by joining fragments. An empty string gives a level without a subgoal.
std::string levelWith(const std::string& criteria, const std::string& layout = GRID) {
    return HudRig::level(layout, HudRig::colour(0) + HudRig::colour(1), "<GoalCriteria>" + criteria + "</GoalCriteria>");
}

// Returns a reference into the board the rig holds now. Tests that rebuild the rig ask for it
// again after each rebuild instead of keeping it.
model::goals::Goal& goal(HudRig& rig) { return *rig.v().board().board().goal(); }
model::goals::BoardStats& stats(HudRig& rig) { return *goal(rig).boardStats(); }
// The setters of the statistics are followed by this event in each test here. The new value must
// be set first, because the listeners run within the dispatch: labels are checked right after it,
// with no clock step between.
void statsChanged(HudRig& rig) { stats(rig).dispatchEventWith(GameEvent::STATISTICS_UPDATED); }

const std::string MASKS = "<_nDoClearBaddies>1</_nDoClearBaddies>";
const std::string CAGES = "<_nDoClearCages>1</_nDoClearCages>";
const std::string GLASS = "<_nDoClearGlass>1</_nDoClearGlass>";

TEST(SubGoalsBox, ARowOfSubgoalsUnderItsHeaderCentredOnTheBox) {
    struct Case {
        const char* what;
        std::string criteria;
        std::vector<double> xs;  // design pixels
    };
    // Neighbours are 110 design pixels apart and the row is centred on 0, so two stand at -55 and
    // 55 and three at -110, 0 and 110.
    const std::vector<Case> cases = {
        {"no subgoal", "", {}},
        {"two subgoals", "<_nScore>500</_nScore>" + MASKS, {-55, 55}},
        {"three subgoals", MASKS + CAGES + GLASS, {-110, 0, 110}},
    };
    for (int r : {1, 2}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " at r = " + std::to_string(r));
            HudRig rig(r, levelWith(c.criteria, "b@01\n1010\n0101\n1010"));
            auto& box = rig.v().goals();
            // Asserted, since the loop below indexes the views by the expected count.
            ASSERT_EQ(box.subgoalViews().size(), c.xs.size());
            for (size_t i = 0; i < c.xs.size(); ++i) {
                EXPECT_FLOAT_EQ(box.subgoalViews()[i]->x(), float(c.xs[i] * r));
                EXPECT_FLOAT_EQ(box.subgoalViews()[i]->y(), 0);
                EXPECT_FLOAT_EQ(box.subgoalViews()[i]->scaleX(), 1.2f);
            }
            // Without subgoals the header is hidden, yet it still has its text, as the next check
            // shows.
            EXPECT_EQ(box.headerLabel()->visible(), !c.xs.empty());
            EXPECT_EQ(box.headerLabel()->text(), "GOALS");
            // The header's bottom centre at (0, -16) of the box, in design pixels.
            const auto header = box.headerLabel()->getBounds(&box);
            EXPECT_NEAR((header.x + header.width / 2) / r, 0, 0.01);
            EXPECT_NEAR(header.bottom() / r, -16, 0.01);
            const auto& grid = rig.v().board().board().grid().properties();
            EXPECT_FLOAT_EQ(box.x(), float(grid.gridCenterX()));
            // Unlike the other offsets in this test, the 96 is not multiplied by r.
            EXPECT_FLOAT_EQ(box.y(), float(grid.gridBottomY() + 96));
        }
    }
}

TEST(SubGoalView, ValuesShowWithTheirTargetsAndTheLastUpdateGoesStraightToTheCheckMark) {
    struct Case {
        const char* what;
        std::string criteria;
        std::string layout;
        // A null step ends the case after its first value. The masks case only checks the count
        // shown at the start.
        std::function<void(HudRig&)> step;  // one change short of done
        const char* first;
        const char* then;
        std::function<void(HudRig&)> finish;
    };
    // Three full rows of four masks make the 12 that the label shows.
    const std::string twelveMasks = "bbbb\nbbbb\nbbbb\n0101";
    const std::vector<Case> cases = {
        {"twelve masks left", MASKS, twelveMasks, nullptr, "12", nullptr, nullptr},
        {"two powerups to fire", "<_nPowerupCombo_Col>2</_nPowerupCombo_Col>", GRID,
         [](HudRig& rig) {
             stats(rig).setCountPowerupsUsedBy(uint32_t(model::powerups::PowerupType::Col), 1);
             statsChanged(rig);
         },
         "0/2", "1/2",
         [](HudRig& rig) {
             // The setter takes the total, not an increment: 2 means that both required powerups
             // have been used.
             stats(rig).setCountPowerupsUsedBy(uint32_t(model::powerups::PowerupType::Col), 2);
             statsChanged(rig);
         }},
        {"a score of 2000", "<_nScore>2000</_nScore>", GRID,
         [](HudRig& rig) {
             // The value reached is written with a thousands separator and the target without one,
             // hence 1,000/2000.
             stats(rig).setScore(1000);
             statsChanged(rig);
         },
         "0/2000", "1,000/2000",
         [](HudRig& rig) {
             // 2400 passes the target of 2000, so the case also covers a score that jumps over its
             // goal instead of meeting it exactly.
             stats(rig).setScore(2400);
             statsChanged(rig);
         }},
    };
    for (int r : {1, 2}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " at r = " + std::to_string(r));
            HudRig rig(r, levelWith(c.criteria, c.layout));
            ASSERT_EQ(rig.v().goals().subgoalViews().size(), 1u);
            auto& view = *rig.v().goals().subgoalViews()[0];
            auto* label = view.label();
            EXPECT_EQ(label->text(), c.first);
            // Every shown value bounces from 1.4 back to 1.
            EXPECT_FLOAT_EQ(label->scaleX(), 1.4f);
            // 1.3 s is enough for the bounce to end. The clock has to move before the next value,
            // or the return to 1.4 could not be told from the first bounce.
            HudRig::advanceClock(1.3);
            EXPECT_FLOAT_EQ(label->scaleX(), 1);
            if (!c.step) continue;
            c.step(rig);
            EXPECT_EQ(label->text(), c.then);
            EXPECT_FLOAT_EQ(label->scaleX(), 1.4f);
            // Counted before the last change, so that the burst shows as exactly one system more,
            // whatever was there already.
            const auto before = rig.systemsOf("stars").size();
            c.finish(rig);
            // Done: the value is not updated, it fades, and the check mark pops in with a burst.
            EXPECT_EQ(label->text(), c.then);
            ASSERT_TRUE(view.checkMark());
            // The check mark exists as soon as the event has been handled, but at a tenth of its
            // size. It grows with the clock.
            EXPECT_FLOAT_EQ(view.checkMark()->scaleX(), 0.1f);
            EXPECT_FLOAT_EQ(view.checkMark()->x(), label->x() + view.checkMark()->texture()->frameWidth() / 2 + 6);
            EXPECT_EQ(rig.systemsOf("stars").size(), before + 1);
            HudRig::advanceClock(0.8);
            // The faded value ends up hidden and not merely transparent.
            EXPECT_FALSE(label->visible());
            EXPECT_FLOAT_EQ(view.checkMark()->scaleX(), 1);
        }
    }
}

TEST(SubGoalView, ValuesKeepToOneLineOnTheBackShrunkOnlyWhenTheyMustBe) {
    struct Case {
        const char* what;
        std::string criteria;
        std::string layout;
        // 0 means that no score is set and the label keeps what it showed at the start.
        double score;           // the score shown, for score subgoals
        const char* shown;
        bool shrunk;            // drawn below the label's own size
        bool centred;           // in the middle of the back (no icon beside it)
        // Turned off only for the very long powerup count, which is checked for being shrunk and
        // on one line but not for staying on the plate.
        bool onThePlate = true;  // inside the back's plate
    };
    const std::string twelveMasks = "bbbb\nbbbb\nbbbb\n0101";
    const std::vector<Case> cases = {
        {"a short score", "<_nScore>50</_nScore>", GRID, 0, "0/50", false, true},
        {"a score under way", "<_nScore>3500</_nScore>", GRID, 26, "26/3500", true, true},
        {"a long score", "<_nScore>123456</_nScore>", GRID, 99999, "99,999/123456", true, true},
        {"a count beside its icon", MASKS, twelveMasks, 0, "12", false, false},
        {"powerups beside their icon", "<_nPowerupCombo_Col>2</_nPowerupCombo_Col>", GRID, 0, "0/2", false, false},
        {"many powerups beside their icon", "<_nPowerupCombo_Col>200000</_nPowerupCombo_Col>", GRID, 0, "0/200000", true,
         false, false},
    };
    for (int r : {1, 2}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " at r = " + std::to_string(r));
            HudRig rig(r, levelWith(c.criteria, c.layout));
            if (c.score > 0) {
                stats(rig).setScore(c.score);
                statsChanged(rig);
            }
            // Measured any earlier, the glyphs would still be enlarged by up to 1.4 and seem to
            // leave the plate.
            HudRig::advanceClock(1.3);  // the bounce is over
            auto& view = *rig.v().goals().subgoalViews()[0];
            auto* label = view.label();
            ASSERT_EQ(label->text(), c.shown);
            // A plain count has a size of 26 and a value with a target one of 20, both times r.
            // The literal is wrapped in a std::string so that the text is compared and not two
            // pointers.
            const double ownSize = (c.shown == std::string("12") ? 26 : 20) * r;
            if (c.shrunk) {
                // Only the direction is fixed for a shrunk label. How far it shrinks follows from
                // the one-line and plate checks below.
                EXPECT_LT(label->fontSize(), ownSize);
            } else {
                // A text that fits must keep its own size exactly, so shrinking without need fails
                // here.
                EXPECT_DOUBLE_EQ(label->fontSize(), ownSize);
            }
            // The glyphs in the view: one line, inside the back's plate (3 px in from its picture's edge).
            const auto glyphs = label->textBounds();
            ASSERT_TRUE(glyphs);
            // One line stays under 1.6 font sizes, while a wrapped text would be higher.
            EXPECT_LT(glyphs->height, 1.6 * label->fontSize()) << "more than one line";
            // Label and view have different origins and scales, so the glyph corners go through
            // global coordinates into the view's space, where the back is measured too.
            const auto left = view.globalToLocal(label->localToGlobal({glyphs->x, glyphs->y}));
            const auto right = view.globalToLocal(label->localToGlobal({glyphs->right(), glyphs->bottom()}));
            const auto back = view.back()->getBounds(&view);
            if (c.onThePlate) {
                EXPECT_GE(left.x, back.x + 3 * r);
                EXPECT_LE(right.x, back.right() - 2 * r + 0.01);  // a glyph picture's clear edge may reach 1 px over
            }
            // The middle aimed at is 2 design pixels left of the view's origin, with 1.5 either
            // way for the uneven edges of the glyphs.
            if (c.centred) EXPECT_NEAR((left.x + right.x) / 2, -2 * r, 1.5 * r);
        }
    }
}

TEST(SubGoalView, IconsByKind) {
    struct Case {
        const char* what;
        std::string criteria;
        bool icon;
        double side;  // design pixels, before the view's 1.2
    };
    // The sides work out at 0.6 * 70 = 42 design pixels for the masks and 28 for the powerup.
    const std::vector<Case> cases = {
        {"a score has no icon", "<_nScore>100</_nScore>", false, 0},
        {"masks show their picture at 0.6 of the back", MASKS, true, 0.6 * 70},
        {"a powerup shows its combo icon", "<_nPowerupCombo_Row>1</_nPowerupCombo_Row>", true, 28},
    };
    for (int r : {1, 2}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " at r = " + std::to_string(r));
            HudRig rig(r, levelWith(c.criteria, "b101\n1010\n0101\n1010"));
            auto& view = *rig.v().goals().subgoalViews()[0];
            EXPECT_EQ(view.icon() != nullptr, c.icon);
            // A score has no icon, and the check above has already covered that.
            if (!view.icon()) continue;
            // The width is measured in the view's own space, so the view's scale of 1.2 does not
            // enter.
            EXPECT_NEAR(view.icon()->width() / r, c.side, 0.01);
            EXPECT_NEAR(view.icon()->x() / r, -16, 0.01);
            EXPECT_FALSE(view.icon()->touchable());
        }
    }
}

TEST(SubGoalView, DisposingDuringTheCheckMarkTweenStopsIt) {
    HudRig rig(1, levelWith("<_nScore>100</_nScore>"));
    auto view = rig.v().goals().subgoalViews()[0];
    // 150 is past the target of 100, so this one change starts the check mark.
    stats(rig).setScore(150);
    statsChanged(rig);
    auto* mark = view->checkMark();
    ASSERT_TRUE(mark);
    HudRig::advanceClock(0.2);
    // Makes sure that the tween really runs at this moment. Without it the check after dispose
    // would pass even if nothing had ever been animated.
    ASSERT_TRUE(platform::tween::Juggler::main().isTweening(mark));
    // Holds the check mark beyond the view's disposal, so that its address and scale can still be
    // read.
    auto keep = mark->shared();
    view->dispose();
    EXPECT_FALSE(platform::tween::Juggler::main().isTweening(keep.get()));
    const float frozen = keep->scaleX();
    HudRig::advanceClock(1);
    // A whole second later the scale is still the one at which disposal caught it, somewhere
    // between 0.1 and 1.
    EXPECT_FLOAT_EQ(keep->scaleX(), frozen);
}

TEST(GoalDisplayInfoFactory, PicksThePresenterByTheFirstMatchingCriterion) {
    struct Case {
        std::string criteria;
        const char* text;
        bool icon;
    };
    // The cases show the precedence. Masks with glass count as clearing everything, a powerup goal
    // wins over masks, masks win over a score, and a score decides only when it stands alone. A
    // level without criteria falls to the powerup presenter.
    const std::vector<Case> cases = {
        {MASKS + GLASS, "clearAll", true},
        {MASKS, "crushAllBaddies", true},
        {"<_nPowerupCombo_Col>1</_nPowerupCombo_Col>" + MASKS, "activatePowerups", false},
        {"", "activatePowerups", false},
        {"<_nScore>800</_nScore>" + MASKS, "crushAllBaddies", true},
        {"<_nDoClearMagicGems>1</_nDoClearMagicGems>", "clearAllMagicGems", true},
        {CAGES, "breakAllCagedTiles", true},
        {GLASS, "breakAllGlass", true},
        {"<_nDoClearImmovableTiles>1</_nDoClearImmovableTiles>", "clearAllImmovable", true},
        {"<_nScore>800</_nScore>", "getScore", false},
    };
    HudRig rig(1);
    auto* tm = rig.context().getRealization<::core::assets::textureManager::ITextureManager>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.criteria.empty() ? "no criteria" : c.criteria);
        // One rig serves all cases and only its level is replaced, so the goal has to be read
        // after this line.
        rig.rebuild(levelWith(c.criteria));
        auto info = goal::GoalDisplayInfoFactory::create(&goal(rig), tm);
        EXPECT_EQ(info->goalTitle(), "goalText");
        // The presenter gives keys here, not display texts. The next test checks the localized
        // ones.
        EXPECT_EQ(info->goalText(), c.text);
        EXPECT_EQ(info->getIcon(0.8) != nullptr, c.icon);
        info->dispose();
    }
}

TEST(GoalDisplayInfo, IconsAtAScaleAndTheBannerTexts) {
    struct Image {
        // The pictures are square and lie in one row, so an x and a side describe each of them.
        float x, side;
    };
    struct Case {
        std::string criteria;
        double scale;
        std::vector<Image> images;
        const char* text;
    };
    // With three subgoals a picture is 50 wide before scaling and the gap is 5: at 0.8 that makes
    // 40 and a step of 45. With two it is 60 and 10: 48 and a step of 58. The gaps are not scaled.
    // The cage goal has two pictures on the same spot.
    const std::vector<Case> cases = {
        {MASKS + CAGES + GLASS, 0.8, {{0, 40}, {45, 40}, {90, 40}}, "Clear\neverything!"},
        {MASKS + GLASS, 0.8, {{0, 48}, {58, 48}}, "Clear\neverything!"},
        // A score takes a place in the row without a picture.
        {"<_nScore>10</_nScore>" + MASKS + GLASS, 1, {{55, 50}, {110, 50}}, "Clear\neverything!"},
        {MASKS, 0.8, {{0, 48}}, "Break all the Masks!"},
        {CAGES, 1, {{0, 60}, {0, 60}}, "Free all Caged Tiles!"},
        {"<_nScore>2000</_nScore>", 1, {}, "Get score 2000!"},
        {"<_nPowerupCombo_Row>1</_nPowerupCombo_Row>", 1, {}, "Activate the required Powerups!"},
    };
    HudRig rig(1);
    auto* tm = rig.context().getRealization<::core::assets::textureManager::ITextureManager>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.criteria);
        rig.rebuild(levelWith(c.criteria));
        auto info = goal::GoalDisplayInfoFactory::create(&goal(rig), tm);
        // The target score is put into the text, giving 2000 without a separator, as in the
        // subgoal label.
        EXPECT_EQ(info->localizedGoalText(&rig.media->localization()), c.text);
        auto icon = info->getIcon(c.scale);
        // A goal without pictures gives null and not an empty container, so a caller has to check
        // before using the icon.
        if (c.images.empty()) {
            EXPECT_EQ(icon, nullptr);
            continue;
        }
        ASSERT_TRUE(icon);
        // The count must match before the children are read by index.
        ASSERT_EQ(icon->numChildren(), int(c.images.size()));
        for (size_t i = 0; i < c.images.size(); ++i) {
            auto* image = icon->getChildAt(int(i));
            EXPECT_NEAR(image->x(), c.images[i].x, 1e-4);
            EXPECT_NEAR(image->y(), 0, 1e-4);
            EXPECT_NEAR(image->width(), c.images[i].side, 1e-4);
            EXPECT_NEAR(image->height(), c.images[i].side, 1e-4);
        }
        info->dispose();
    }
}

}  // namespace
}  // namespace zintaro::gameplay::view::goals
