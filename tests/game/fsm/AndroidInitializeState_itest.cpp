// The device's start-up state on the running app (booted in process): each of
// the popups it registers opens by its name as its own class.
#include <gtest/gtest.h>

#include <functional>

#include "core/panels/panelManager/IPanelManager.h"
#include "support/PopupRig.h"
#include "zintaro/game/panels/BuyResultPanel.h"
#include "zintaro/game/panels/ExplainGiftIconPopup.h"
#include "zintaro/game/panels/GameCompletedPanel.h"
#include "zintaro/game/panels/GetCoinsPopup.h"
#include "zintaro/game/panels/GetLivesPopup.h"
#include "zintaro/game/panels/RateGamePopup.h"

namespace panels = zintaro::game::panels;

// Walks a table of popup names through one running app: open by name, check the dynamic type and
// the reported name, close, then make sure no popup of that name stays open. The rows share one
// rig, so a popup left open would still be there for the rows after it.
TEST(AndroidInitializeStateTest, TheDeviceBuildOpensEachPopupByItsNameAsItsClass) {
    testsupport::PopupRig rig;
    ASSERT_TRUE(rig.booted());
    const struct {
        const char* name;
        // The predicates rest on dynamic_cast, so a class derived from the named one passes as
        // well, and a null panel would fail.
        std::function<bool(core::panels::IPanel*)> is;
    } table[] = {
        {"GameCompletedPopup", [](auto* p) { return dynamic_cast<panels::GameCompletedPanel*>(p) != nullptr; }},
        {"BuyResultPopup", [](auto* p) { return dynamic_cast<panels::BuyResultPanel*>(p) != nullptr; }},
        {"GetCoinsPopup", [](auto* p) { return dynamic_cast<panels::GetCoinsPopup*>(p) != nullptr; }},
        {"GetLivesPopup", [](auto* p) { return dynamic_cast<panels::GetLivesPopup*>(p) != nullptr; }},
        {"RateGamePopup", [](auto* p) { return dynamic_cast<panels::RateGamePopup*>(p) != nullptr; }},
        {"ExplainGiftIconPopup", [](auto* p) { return dynamic_cast<panels::ExplainGiftIconPopup*>(p) != nullptr; }},
    };
    for (const auto& row : table) {
        // Adds the popup name to failure messages, which would otherwise point at the same lines
        // for all six rows.
        SCOPED_TRACE(row.name);
        auto panel = rig.open(row.name);
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(row.is(panel.get()));
        EXPECT_EQ(panel->name(), row.name);
        rig.shell().panels().closeByName(row.name);
        // The close gets 0.6 s of rig time before the count is read, so a popup need not vanish
        // within the call itself.
        rig.seconds(0.6);
        EXPECT_EQ(rig.openCount(row.name), 0u);
    }
}
