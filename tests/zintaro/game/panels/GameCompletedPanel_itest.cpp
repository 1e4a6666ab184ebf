// The game-completed popup on the running app (booted in process): its text on
// two lines, the first second in which taps are ignored, and its showing once
// per installation when the regular levels are done, across a restart.
#include <gtest/gtest.h>

#include "core/app/Application.h"
#include "core/app/IApplicationContext.h"
#include "core/panels/panelManager/IPanelManager.h"
#include "core/storage/IStorageManager.h"
#include "core/storage/StorageManagerLocalStore.h"
#include "core/ui/components/textfield/QovTextField.h"
#include "support/PopupRig.h"
#include "zintaro/game/panels/GameCompletedPanel.h"
#include "zintaro/game/settings/AssetsList.h"
#include "zintaro/gameplay/board/events/GameEvent.h"

using testsupport::PopupRig;
using zintaro::game::panels::GameCompletedPanel;
using zintaro::gameplay::board::events::GameEvent;

namespace {
constexpr const char* NAME = "GameCompletedPopup";
}

TEST(GameCompletedPanelTest, CongratulatesOnTwoLinesAndTakesNoTapInItsFirstSecond) {
    // Each size boots its own app, so nothing carries over from one to the next.
    const struct {
        int width, height;
    } sets[] = {{480, 740}, {1080, 1920}};
    for (const auto& set : sets) {
        SCOPED_TRACE(set.width);
        PopupRig::Options o;
        o.width = set.width;
        o.height = set.height;
        PopupRig rig(o);
        ASSERT_TRUE(rig.booted());
        // Read only after the boot has succeeded. The expected font size and scale both derive
        // from it and cancel out: an index of 2 gives a font of 40 and a scale of 0.5, so the text
        // still measures 20 once scaled.
        const int r = zintaro::game::settings::AssetsList::resolutionIndex;
        // The two times lie 0.1 s either side of the one-second limit. Both rows share one app, so
        // the first must end with its popup closed or the second row's counts would be off.
        const struct {
            double tapAt;
            bool closes;
        } taps[] = {{0.9, false}, {1.1, true}};
        for (const auto& tap : taps) {
            SCOPED_TRACE(tap.tapAt);
            rig.open(NAME);
            // Fetched again after each open, because the popup of the previous row has been closed
            // by then.
            auto* popup = rig.newest<GameCompletedPanel>(NAME);
            ASSERT_NE(popup, nullptr);
            EXPECT_EQ(popup->messageText()->text(), "Congratulations!\n You unlocked fancy new levels!");
            EXPECT_EQ(popup->messageText()->fontName(), "berlin-sans-demi-white");
            EXPECT_FLOAT_EQ(float(popup->messageText()->fontSize()), float(20 * r));
            EXPECT_FLOAT_EQ(popup->scaleX(), 1.0f / float(r));
            ASSERT_NE(popup->scrim(), nullptr);
            EXPECT_FLOAT_EQ(popup->scrim()->alpha(), 0.5f);
            rig.seconds(tap.tapAt);
            EXPECT_EQ(popup->isAllowedToClose(), tap.closes);
            // Anywhere on the screen: the scrim covers it.
            rig.tapAt(float(set.width) - 4, 4);
            // Leaves time for the closing to finish before the count is taken.
            rig.seconds(0.55);
            EXPECT_EQ(rig.openCount(NAME), tap.closes ? 0u : 1u);
            if (!tap.closes) {
                // An early tap is not remembered: the popup stays until a later one.
                rig.seconds(1);
                // The popup is now 2.45 s old (0.9 + 0.55 + 1) and still open, so the early tap
                // was dropped and not merely delayed.
                EXPECT_EQ(rig.openCount(NAME), 1u);
                rig.tapAt(4, 4);
                rig.seconds(0.55);
                EXPECT_EQ(rig.openCount(NAME), 0u);
            }
        }
    }
}

TEST(GameCompletedPanelTest, ShowsOncePerInstallationWhenTheRegularLevelsAreDoneEvenAfterARestart) {
    std::filesystem::path kept;
    {
        // The inner scope destroys this app before the second one boots.
        PopupRig rig;
        ASSERT_TRUE(rig.booted());
        rig.shell().request("LevelsSelectState");
        ASSERT_EQ(rig.shell().state(), "LevelsSelectState");
        rig.shell().sceneEvent(GameEvent::REGULAR_LEVELS_COMPLETED);
        EXPECT_EQ(rig.openCount(NAME), 1u);
        auto* store = core::app::Application::context()->getRealization<core::storage::IStorageManager>();
        // Checked before the popup is tapped away: the key is written on showing, so quitting with
        // the popup open still counts as shown.
        EXPECT_EQ(store->loadData("regularLevelsCompleted").asString(), "true");
        rig.seconds(1.2);
        rig.tapAt(4, 4);
        rig.seconds(0.6);
        ASSERT_EQ(rig.openCount(NAME), 0u);
        // The same event again within one run, with the first popup already gone, so a zero here
        // comes from the stored mark and not from a popup still being open.
        rig.shell().sceneEvent(GameEvent::REGULAR_LEVELS_COMPLETED);
        EXPECT_EQ(rig.openCount(NAME), 0u);
    }
    // A new run on a store that already holds the key opens nothing.
    PopupRig::Options o;
    // Handed over with the options so that the key is on disk before the app reads its store. The
    // store name and path have to match the app's own, or the key would go unseen and the popup
    // would open.
    o.prepare = [](const std::filesystem::path& data) {
        core::storage::StorageManagerLocalStore store("zintaroSO", "/", data);
        store.saveData("regularLevelsCompleted", "true");
    };
    PopupRig again(o);
    ASSERT_TRUE(again.booted());
    again.shell().request("LevelsSelectState");
    again.shell().sceneEvent(GameEvent::REGULAR_LEVELS_COMPLETED);
    // The same request and event opened one popup in the first run; the key written beforehand
    // makes the difference.
    EXPECT_EQ(again.openCount(NAME), 0u);
}
