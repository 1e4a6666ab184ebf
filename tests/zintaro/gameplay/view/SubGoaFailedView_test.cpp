// The failed-subgoal row of the level-failed box on the real board model, at
// both texture sets: what it counts and which icon it shows by kind, the
// subgoal reporting itself done, and a level taken down under a live row.
#include <gtest/gtest.h>

#include <functional>

#include "core/ui/components/textfield/QovTextField.h"
#include "platform/scene/Image.h"
#include "support/EndPanelRig.h"
#include "zintaro/gameplay/board/Board.h"
#include "zintaro/gameplay/board/events/GameEvent.h"
#include "zintaro/gameplay/board/goals/BoardStats.h"
#include "zintaro/gameplay/board/goals/Goal.h"
#include "zintaro/gameplay/board/powerups/PowerupType.h"
#include "zintaro/gameplay/view/SubGoaFailedView.h"

namespace zintaro::gameplay::view {
namespace {

using testsupport::EndPanelRig;
namespace model = ::zintaro::gameplay::board;

// The numbers change before the event goes out, so listeners that recompute on STATISTICS_UPDATED
// read the new values.
void statistics(EndPanelRig& rig, const std::function<void(model::goals::BoardStats&)>& change) {
    auto& stats = *rig.goal().boardStats();
    change(stats);
    stats.dispatchEventWith(model::events::GameEvent::STATISTICS_UPDATED);
}

// Null stands for three cases: no icon, an icon without children, or a first child that is not an
// image.
const platform::scene::Image* iconImage(const SubGoaFailedView& row) {
    if (!row.icon() || row.icon()->numChildren() == 0) return nullptr;
    return dynamic_cast<const platform::scene::Image*>(row.icon()->getChildAt(0));
}

TEST(SubGoaFailedViewTest, CountAndIconByKind) {
    using model::powerups::PowerupType;
    // The stats count a combination under its bits joined in one key, so row and column together
    // are one entry, not two.
    const uint32_t rowCol = uint32_t(PowerupType::Row) | uint32_t(PowerupType::Col);
    struct Case {
        const char* what;
        std::string criteria;
        std::string layout;
        std::function<void(EndPanelRig&)> progress;
        const char* count;
        const char* region;  // the icon's picture; "" none, "combo" the stacked powerup icons
        size_t comboImages;
    };
    // Three rows of four b tiles give the twelve masks; the last row has none.
    const std::string twelveMasks = "bbbb\nbbbb\nbbbb\n0101";
    const std::vector<Case> cases = {
        {"a score of 10000 with 8000 reached", "<_nScore>10000</_nScore>", "0101\n1010\n0101\n1010",
         [](EndPanelRig& rig) { statistics(rig, [](auto& s) { s.setScore(8000); }); }, "2,000", "", 0},
        {"twelve masks left", "<_nDoClearBaddies>1</_nDoClearBaddies>", twelveMasks, nullptr, "12", "baddieTile1", 0},
        {"three cages left", "<_nDoClearCages>1</_nDoClearCages>", "@@@0\n1010\n0101\n1010", nullptr, "3", "tileCage", 0},
        {"two immovable tiles", "<_nDoClearImmovableTiles>1</_nDoClearImmovableTiles>", "aa01\n1010\n0101\n1010", nullptr,
         "2", "tile1_1", 0},
        {"a gem of strength one", "<_nDoClearMagicGems>1</_nDoClearMagicGems>", "g101\n1010\n0101\n1010", nullptr, "1",
         "magicGemTile1", 0},
        {"a column and row combination at one of two", "<_nPowerupCombo_ColRow>2</_nPowerupCombo_ColRow>",
         "0101\n1010\n0101\n1010",
         [rowCol](EndPanelRig& rig) { statistics(rig, [rowCol](auto& s) { s.setCountPowerupsUsedBy(rowCol, 1); }); },
         "1", "combo", 2},
    };
    for (int r : {1, 2}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " at r = " + std::to_string(r));
            // A new rig per pass keeps the statistics and listeners of one case out of the next.
            EndPanelRig rig(r, EndPanelRig::level(c.criteria, {100, 200, 300}, c.layout));
            ASSERT_EQ(rig.goal().subgoals().size(), 1u);
            auto* subgoal = rig.goal().subgoals()[0].get();
            // Progress comes before the row is built, so the constructor has to read the current
            // state: 10000 - 8000 shows as 2,000 without an update arriving.
            if (c.progress) c.progress(rig);
            ASSERT_FALSE(subgoal->isDone());
            auto row = std::make_shared<SubGoaFailedView>(subgoal, rig.context());
            EXPECT_EQ(row->countLabel()->text(), c.count);
            EXPECT_EQ(row->countLabel()->color(), SubGoaFailedView::COUNT_COLOR);
            EXPECT_EQ(row->leftLabel()->text(), "Left");
            ASSERT_TRUE(row->back());
            // The plate sets the row's size; the count 38 in and 2 above it, "Left" 6 from its right end.
            EXPECT_NEAR(row->width(), row->back()->width(), 1.0 * r);
            // Offsets scale with the texture set: at r = 2 the count stands at x = 76 and y = -4.
            EXPECT_FLOAT_EQ(row->countLabel()->x(), 38.f * r);
            EXPECT_FLOAT_EQ(row->countLabel()->y(), -2.f * r);
            // The label's right edge is checked, since its left edge moves with the width of the
            // text.
            EXPECT_FLOAT_EQ(row->leftLabel()->x() + row->leftLabel()->width(), row->back()->width() - 6.f * r);
            const std::string region = c.region;
            if (region.empty()) {
                EXPECT_EQ(row->icon(), nullptr);
            } else {
                ASSERT_TRUE(row->icon());
                // Both sides are tied to the plate's height, so the icon fills a square of 0.8 of
                // it, whatever the plate's width.
                EXPECT_NEAR(row->icon()->height(), 0.8 * row->back()->height(), 0.01);
                EXPECT_NEAR(row->icon()->width(), 0.8 * row->back()->height(), 0.01);
                const auto bounds = row->icon()->getBounds(row.get());
                EXPECT_NEAR(bounds.y + bounds.height / 2, row->back()->height() / 2, 0.01);
                if (region == "combo") {
                    EXPECT_EQ(row->icon()->numChildren(), c.comboImages);
                    // Stacked powerup icons are centred on x = 21.5 r, while a single picture is
                    // placed by its left edge at 3 r.
                    EXPECT_NEAR(bounds.x + bounds.width / 2, 43.0 * r / 2, 0.01);
                } else {
                    ASSERT_TRUE(iconImage(*row));
                    EXPECT_EQ(iconImage(*row)->texture(), rig.hud.media->media().region(region));
                    EXPECT_NEAR(bounds.x, 3.0 * r, 0.01);
                }
            }
            // Disposing takes the row off its subgoal before the rig and its level go at the end
            // of the pass.
            row->dispose();
        }
    }
}

TEST(SubGoaFailedViewTest, UpdatesRewriteTheCountAndDoneTurnsItGreen) {
    EndPanelRig rig(1, EndPanelRig::level("<_nScore>10000</_nScore>"));
    auto* subgoal = rig.goal().subgoals()[0].get();
    // Counts taken before the row exists are the baseline; comparing with zero would fail if the
    // model listens to its own subgoals.
    const size_t updated = subgoal->listenerCount("subGoalUpdated"), done = subgoal->listenerCount("subGoalDone");
    auto row = std::make_shared<SubGoaFailedView>(subgoal, rig.context());
    EXPECT_EQ(row->countLabel()->text(), "10,000");
    // An update rewrites the whole count from target and score: 10000 - 2500 gives 7,500.
    statistics(rig, [](auto& s) { s.setScore(2500); });
    EXPECT_EQ(row->countLabel()->text(), "7,500");
    EXPECT_EQ(row->countLabel()->color(), SubGoaFailedView::COUNT_COLOR);
    // Past its target the subgoal is done: green, and nothing is missing any more.
    statistics(rig, [](auto& s) { s.setScore(10400); });
    EXPECT_EQ(row->countLabel()->color(), SubGoaFailedView::DONE_COLOR);
    // 10000 - 10400 is -400, and the row must show 0 rather than a negative count.
    EXPECT_EQ(row->countLabel()->text(), "0");
    row->dispose();
    // A disposed row hears its subgoal no more.
    EXPECT_EQ(subgoal->listenerCount("subGoalUpdated"), updated);
    EXPECT_EQ(subgoal->listenerCount("subGoalDone"), done);
}

TEST(SubGoaFailedViewTest, ARowOutlivingItsLevelTouchesNothingOfIt) {
    EndPanelRig rig(2, EndPanelRig::level("<_nDoClearBaddies>1</_nDoClearBaddies>", {100, 200, 300}, "bb01\n1010\n0101\n1010"));
    // The goal owns the subgoal, so the pointer given to the row no longer points to a live object
    // once the level is disposed.
    auto row = std::make_shared<SubGoaFailedView>(rig.goal().subgoals()[0].get(), rig.context());
    EXPECT_EQ(row->countLabel()->text(), "2");
    // The level goes (its subgoals are freed) while the row still shows.
    rig.disposeLevel();
    EXPECT_EQ(row->countLabel()->text(), "2");
    // This late dispose must not try to take its listeners off the freed subgoal.
    row->dispose();
}

}  // namespace
}  // namespace zintaro::gameplay::view
