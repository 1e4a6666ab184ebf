// The level-complete box on the package's layout and media with the level's
// effects layer, on the animation clock alone: the stars a score earns with
// their timing, bursts and sounds, the texts, the last level, the taps, and
// the box or the level taken down while stars are pending.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/ui/components/textfield/QovTextField.h"
#include "core/ui/guiSystem/Control.h"
#include "platform/particles/ParticleSystem.h"
#include "support/EndPanelRig.h"
#include "zintaro/game/panels/LevelCompleteContent.h"
#include "zintaro/game/settings/DataAccessor.h"
#include "zintaro/gameplay/board/score/ScoreAggregator.h"
#include "zintaro/gameplay/view/effects/EffectsManager.h"
#include "zintaro/gameplay/view/effects/particles/ParticleEffectsContainer.h"

namespace zintaro::game::panels {
namespace {

using testsupport::EndPanelRig;
using settings::DataAccessor;

// The level's final score, made of the board's own score steps.
void finalScore(int score) {
    // Builds the score from tile steps of 10 and match steps of 1: 999 takes 99 of the first and 9
    // of the second. The reset drops the previous case's score, and a score of 0 adds nothing. The
    // tests call it once the rig exists and before the box is built.
    auto& aggregator = DataAccessor::instance().scoreAggregator();
    aggregator.reset();
    for (; score >= 10; score -= 10) aggregator.addScoreForDestructibleTile();
    for (; score > 0; --score) aggregator.addOriginalMatchScore(1);
}

// Puts a box on the rig's layer and takes it down at the end of the scope. It holds references
// into the rig, so it must be declared after the rig and destroyed before it.
struct Built {
    EndPanelRig& rig;
    std::shared_ptr<LevelCompleteContent> box;
    std::vector<platform::data::Value>& completed;
    // The completion event is hooked in the initializer list, before the box is created in the
    // body, so no completion can slip by unheard.
    explicit Built(EndPanelRig& r)
        : rig(r), completed(r.hear("GAMEEND_STARS_ANIMATION_COMPLETED")) {
        box = std::make_shared<LevelCompleteContent>(rig.context());
        rig.layer->addChild(box);
    }
    ~Built() {
        // A test may have disposed of the box itself; it is then left alone and not removed a
        // second time.
        if (!box->isDisposed()) box->removeFromParent(true);
    }
};

TEST(LevelCompleteContentTest, StarsByScore) {
    struct Case {
        const char* what;
        std::vector<int> thresholds;
        int score;
        std::set<int> earned;
    };
    // The fourth case has falling thresholds: 150 misses 3000 and 2000 but passes 100, so star 3
    // is earned without the two before it. With two thresholds there is no third star however high
    // the score.
    const std::vector<Case> cases = {
        {"below the first threshold", {1000, 2000, 3000}, 999, {}},
        {"equal to the second threshold", {1000, 2000, 3000}, 2000, {1, 2}},
        {"all three", {1000, 2000, 3000}, 12500, {1, 2, 3}},
        {"only the third (each star on its own)", {3000, 2000, 100}, 150, {3}},
        {"a level with two thresholds", {100, 200}, 5000, {1, 2}},
        {"a level without thresholds", {}, 5000, {}},
    };
    for (int r : {1, 2}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " at r = " + std::to_string(r));
            // A new rig for each case starts with no sounds counted and no stars running.
            EndPanelRig rig(r, EndPanelRig::level("<_nScore>1</_nScore>", c.thresholds));
            finalScore(c.score);
            Built built(rig);
            auto& box = *built.box;
            const int last = c.earned.empty() ? 0 : *c.earned.rbegin();
            // Star i starts at 0.8 + 0.4 * i seconds and takes 0.5 s, so the end depends on the
            // last earned star: 2.1 s for star 2, 2.5 s for star 3, and 0.8 s when none is earned.
            // A star that is not earned leaves its slot empty: star 3 alone still starts at 2.0 s.
            const double completion = last == 0 ? 0.8 : 0.8 + 0.4 * last + 0.5;
            // Each expected moment is sampled 0.03 s before and after, which pins it without
            // testing the exact instant.
            std::vector<double> samples = {0.05, completion - 0.03, completion + 0.03};
            for (int i = 1; i <= 3; ++i)
                for (double at : {0.8 + 0.4 * i, 0.9 + 0.4 * i}) samples.insert(samples.end(), {at - 0.03, at + 0.03});
            // The clock is only moved forward, and the completion samples fall among those of the
            // stars, so the times must be in order.
            std::sort(samples.begin(), samples.end());
            rig.markClock();
            for (double t : samples) {
                rig.clockTo(t);
                SCOPED_TRACE("at " + std::to_string(t) + " s");
                int shown = 0;
                for (int i = 1; i <= 3; ++i) {
                    const bool earned = c.earned.count(i) > 0;
                    const double start = 0.8 + 0.4 * i;
                    auto* star = box.earnedStar(i);
                    ASSERT_TRUE(star);
                    // Any alpha above 0 counts as started, so the sample 0.03 s after the start
                    // already sees the star.
                    EXPECT_EQ(star->alpha() > 0, earned && t > start) << "star " << i;
                    // Star 1 has to be fully shown from 1.7 s on. For star 3 the limit is 2.5 s,
                    // which only the last sample at 2.53 s passes when it is earned.
                    if (earned && t > start + 0.5) {
                        EXPECT_FLOAT_EQ(star->alpha(), 1);
                        EXPECT_FLOAT_EQ(star->scaleX(), 1);
                    }
                    // The sound comes 0.1 s after the star starts, at 1.3, 1.7 and 2.1 s. The
                    // count must stay at 1 in the later samples, so a repeated sound fails too.
                    EXPECT_EQ(rig.hud.sounds.count("GainStar" + std::to_string(i)), earned && t > start + 0.1 ? 1 : 0);
                    if (earned && t > start + 0.1) ++shown;
                    EXPECT_TRUE(box.emptyStar(i)->visible());
                    EXPECT_FLOAT_EQ(box.emptyStar(i)->alpha(), 1);
                }
                // One burst per star shown, inside the box at the star's centre, at design size.
                const auto bursts = box.bursts();
                // Bursts begin together with the sounds and stay listed up to the last sample, so
                // the number expected here only grows.
                EXPECT_EQ(int(bursts.size()), shown);
                for (const auto& burst : bursts) {
                    EXPECT_EQ(burst->parent(), &box);
                    // The box is scaled by 1 / r, so a burst inside it needs the scale r to come
                    // out at 1 on the layer.
                    EXPECT_FLOAT_EQ(burst->scaleX(), float(r));
                }
                // One event at most, and none before the last star has finished.
                EXPECT_EQ(built.completed.size(), t > completion ? 1u : 0u);
            }
        }
    }
}

TEST(LevelCompleteContentTest, BurstsStartAtTheStarsCentres) {
    for (int r : {1, 2}) {
        SCOPED_TRACE("r = " + std::to_string(r));
        EndPanelRig rig(r, EndPanelRig::level("<_nScore>1</_nScore>"));
        finalScore(300);
        Built built(rig);
        rig.markClock();
        // Just past the first burst at 1.3 s and well before the second at 1.7 s, so the single
        // burst belongs to star 1.
        rig.clockTo(1.32);
        const auto bursts = built.box->bursts();
        ASSERT_EQ(bursts.size(), 1u);
        auto* star = built.box->earnedStar(1);
        const auto centre = star->getBounds(built.box.get());
        // The emitter position is in the burst's own units. Multiplying by r, its scale, brings it
        // to the box's pixels, in which getBounds() gives the star.
        EXPECT_NEAR(bursts[0]->emitterX() * r, centre.x + centre.width / 2, 0.5);
        EXPECT_NEAR(bursts[0]->emitterY() * r, centre.y + centre.height / 2, 0.5);
    }
}

TEST(LevelCompleteContentTest, TextsSoundAndTheLastLevel) {
    struct Case {
        const char* what;
        int levels;
        int current;
        bool next;
    };
    const std::vector<Case> cases = {
        {"a level with one after it", 2, 0, true},
        {"the catalogue's last level", 2, 1, false},
    };
    for (int r : {1, 2}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " at r = " + std::to_string(r));
            std::string levels;
            // The catalogue repeats one level, so the two cases differ only in whether another
            // level follows the current index.
            for (int i = 0; i < c.levels; ++i) levels += EndPanelRig::level("<_nScore>1</_nScore>");
            EndPanelRig rig(r, levels, c.current);
            finalScore(12500);
            Built built(rig);
            auto& box = *built.box;
            // The layout is in texture pixels, r for each design pixel, and the scale brings it
            // back: Menu at x = 40 with r = 2 appears at 20.
            EXPECT_FLOAT_EQ(box.scaleX(), 1.f / float(r));
            EXPECT_EQ(box.headerText()->text(), "Level Complete!");
            EXPECT_EQ(box.headerText()->fontName(), "berlin-sans-demi-yellow");
            EXPECT_EQ(box.scoreCaption()->text(), "Final Score");
            EXPECT_EQ(box.scoreText()->text(), "12,500");
            EXPECT_LT(box.headerText()->y(), box.emptyStar(2)->y());
            EXPECT_GT(box.scoreCaption()->y(), box.emptyStar(1)->y() + box.emptyStar(1)->height());
            EXPECT_GT(box.scoreText()->y(), box.scoreCaption()->y());
            // The whole list is compared, so the music must be stopped exactly once and nothing
            // else with it. The clock has not been moved since the box was built, so this and the
            // fanfare belong to its creation.
            EXPECT_EQ(rig.hud.sounds.stopped, std::vector<std::string>{"BackgroundMusic"});
            EXPECT_EQ(rig.hud.sounds.count("LevelCompleteFanfare"), 1);
            for (auto [button, text] : {std::pair{"menuBtn", "Menu"}, std::pair{"replayBtn", "Replay"},
                                        std::pair{"nextBtn", "Next"}}) {
                auto* label = box.label(button);
                ASSERT_TRUE(label) << button;
                EXPECT_EQ(label->text(), text);
                // As a child of its button the label moves and hides with it; being untouchable,
                // it leaves the tap to the button.
                EXPECT_EQ(label->parent()->name(), button);
                EXPECT_FALSE(label->touchable());
            }
            ASSERT_TRUE(box.nextButton());
            EXPECT_EQ(box.nextButton()->visible(), c.next);
            // The layout places Menu at 20 and Replay at 160; without Next they move
            // right by half of Next's width and 10 texture pixels.
            const float shift = c.next ? 0 : box.nextButton()->width() / 2 + 10;
            // Only the layout position is multiplied by r. Next's width is already in texture
            // pixels, and the 10 is added as it stands: with r = 2 and no Next, Menu sits at 40 +
            // width / 2 + 10.
            EXPECT_FLOAT_EQ(box.menuButton()->x(), 20.f * r + shift);
            EXPECT_FLOAT_EQ(box.replayButton()->x(), 160.f * r + shift);
            EXPECT_TRUE(box.menuButton()->visible());
            EXPECT_TRUE(box.replayButton()->visible());
        }
    }
}

TEST(LevelCompleteContentTest, EachTapLeavesAsItsEventAfterAClick) {
    // Two levels, so that the first one has a next level to go to.
    EndPanelRig rig(1, EndPanelRig::level("<_nScore>1</_nScore>") + EndPanelRig::level("<_nScore>1</_nScore>"));
    finalScore(150);
    Built built(rig);
    auto& box = *built.box;
    std::vector<std::string> heard;
    // The listener notes how many clicks have sounded when the event arrives, so a click played
    // after the event would show a count one too low. The type is captured by value because the
    // loop variable is gone by the time the listener runs.
    for (const char* type : {"GAMEEND_MENU_CLICKED", "GAMEEND_REPLAY_CLICKED", "GAMEEND_NEXT_LEVEL_CLICKED"})
        box.addEventListener(type, [&, type](platform::events::Event&) {
            heard.push_back(std::string(type) + " after " + std::to_string(rig.hud.sounds.count("ButtonClick")));
        });
    // At once: the buttons do not wait for the stars.
    EndPanelRig::press(*box.menuButton());
    EndPanelRig::press(*box.replayButton());
    EndPanelRig::press(*box.nextButton());
    EXPECT_EQ(heard, (std::vector<std::string>{"GAMEEND_MENU_CLICKED after 1", "GAMEEND_REPLAY_CLICKED after 2",
                                               "GAMEEND_NEXT_LEVEL_CLICKED after 3"}));
}

TEST(LevelCompleteContentTest, DisposedBeforeTheEndStopsWhatIsLeft) {
    for (int r : {1, 2}) {
        SCOPED_TRACE("r = " + std::to_string(r));
        EndPanelRig rig(r, EndPanelRig::level("<_nScore>1</_nScore>"));
        finalScore(500);
        Built built(rig);
        auto& box = *built.box;
        rig.markClock();
        // Between two steps of star 2: it started at 1.6 s, but its sound and burst are due at 1.7
        // s. Star 1 has had both, and star 3 has not begun.
        rig.clockTo(1.65);
        auto* effects = gameplay::view::effects::EffectsManager::current();
        ASSERT_EQ(box.bursts().size(), 1u);
        // The burst and the third star are held on to here because both are examined after the box
        // is gone. The list of active systems is a reference, so it shows the later removal.
        auto burst = box.bursts()[0];
        auto& active = effects->particles()->activeSystems();
        ASSERT_NE(std::find(active.begin(), active.end(), burst), active.end());
        auto third = box.earnedStar(3)->shared();
        box.removeFromParent(true);
        // Runs to 3.65 s, past the 2.5 s at which a box with three stars would have finished, so
        // anything still scheduled would have shown itself.
        EndPanelRig::advanceClock(2);
        EXPECT_EQ(rig.hud.sounds.count("GainStar1"), 1);
        EXPECT_EQ(rig.hud.sounds.count("GainStar2"), 0);
        EXPECT_EQ(rig.hud.sounds.count("GainStar3"), 0);
        EXPECT_FLOAT_EQ(third->alpha(), 0);
        EXPECT_TRUE(built.completed.empty());
        // The running burst went back to the effects layer and stopped there.
        EXPECT_EQ(std::find(active.begin(), active.end(), burst), active.end());
        EXPECT_TRUE(burst->isDisposed());
    }
}

TEST(LevelCompleteContentTest, ALevelTakenDownUnderTheBoxLeavesItWithoutBursts) {
    EndPanelRig rig(2, EndPanelRig::level("<_nScore>1</_nScore>"));
    finalScore(500);
    Built built(rig);
    rig.markClock();
    // Star 1's burst has been running since 1.3 s, while the bursts of stars 2 and 3 are still due
    // at 1.7 and 2.1 s.
    rig.clockTo(1.35);
    ASSERT_EQ(built.box->bursts().size(), 1u);
    // The level (and its effects layer) goes while stars are still to come.
    rig.disposeLevel();
    // Checked before the clock moves: taking the level down must clear the running burst at once.
    EXPECT_TRUE(built.box->bursts().empty());
    // Up to 2.85 s, beyond the end at 2.5 s. The remaining stars still appear with their sounds
    // and the completion event still comes once; only the bursts are left out.
    EndPanelRig::advanceClock(1.5);
    EXPECT_TRUE(built.box->bursts().empty());
    EXPECT_EQ(rig.hud.sounds.count("GainStar3"), 1);
    EXPECT_EQ(built.completed.size(), 1u);
    EXPECT_FLOAT_EQ(built.box->earnedStar(3)->alpha(), 1);
}

}  // namespace
}  // namespace zintaro::game::panels
