// The rate-game popup: on the running app (booted in process) its two
// invisible seconds, the pop-in, the gate of 2.8 s on it and on the panel
// beneath, its page views and the store page it opens (one link, once, with
// "link.open"), the store-link settings with hosts that are refused; on the
// gameplay rig, the wins that open it.
#include <gtest/gtest.h>

#include <fstream>

#include "core/panels/Panel.h"
#include "core/panels/panelManager/IPanelManager.h"
#include "core/panels/panelManager/PanelKind.h"
#include "platform/log/Log.h"
#include "platform/runtime/PlayEvents.h"
#include "platform/scene/Button.h"
#include "support/GameplayRig.h"
#include "support/PopupRig.h"
#include "support/TempDir.h"
#include "zintaro/game/panels/RateGamePopup.h"
#include "zintaro/game/settings/AssetsList.h"
#include "zintaro/game/settings/DataAccessor.h"
#include "zintaro/ui/shop/ShopArt.h"

using testsupport::PopupRig;
using zintaro::game::panels::RateGamePopup;

namespace {

constexpr const char* NAME = "RateGamePopup";
constexpr const char* BELOW = "ProbeBelow";

// A panel with one button that counts its triggers, to lie beneath the popup.
class ProbeBelow : public core::panels::Panel {
public:
    using Panel::Panel;
    // The count sits in a function-local static, so it is shared by all probes and outlives them.
    // It is returned by reference: the button's handler increments it and a test resets it by
    // assignment.
    static int& presses() {
        static int n = 0;
        return n;
    }

protected:
    void open() override {
        auto texture = zintaro::ui::shop::ShopArt::region(_context, "button_orange", "the probe");
        auto button = std::make_shared<platform::scene::Button>(texture);
        button->setName("belowButton");
        button->setPosition(40, 600);
        button->addEventListener(platform::events::Event::TRIGGERED, [](platform::events::Event&) { ++presses(); });
        addChild(button);
    }
};

// Links handed to the browser, while it lives.
struct LinkLog {
    std::vector<std::string> links;
    LinkLog() {
        // Returning true tells the popup that the link was opened. The lambda holds this object's
        // address, so the opener must be taken out again before the log dies.
        RateGamePopup::setLinkOpener([this](const std::string& url) {
            links.push_back(url);
            return true;
        });
    }
    // The opener and the store settings belong to the class, not to one popup, so they outlast a
    // test. Without this reset the last host configured by a test would still apply in the next
    // one.
    ~LinkLog() {
        RateGamePopup::setLinkOpener(nullptr);
        RateGamePopup::configure(RateGamePopup::DEFAULT_STORE_PAGE_HOST, RateGamePopup::DEFAULT_APP_PACKAGE_ID);
    }
};

platform::scene::Rectangle boundsOf(PopupRig& rig, platform::scene::DisplayObject* object) {
    return object->getBounds(&rig.shell().stage());
}

// The bounds are measured anew for each tap, so the tap follows an object that is still being
// scaled or moved.
void tapCentre(PopupRig& rig, platform::scene::DisplayObject* object) {
    const auto b = boundsOf(rig, object);
    rig.tapAt(b.x + b.width / 2, b.y + b.height / 2);
}

}  // namespace

TEST(RateGamePopupTest, StaysInvisibleForTwoSecondsThenPopsInAndNothingAnswersBefore2_8Seconds) {
    // Declared before the rig and therefore destroyed after it, so the opener stays in place as
    // long as the app runs.
    LinkLog links;
    PopupRig rig;
    ASSERT_TRUE(rig.booted());
    rig.shell().panels().registerPanel(BELOW, core::panels::panelManager::PanelKind::of<ProbeBelow>());
    ProbeBelow::presses() = 0;
    rig.open(BELOW);
    auto* below = rig.shell().find("belowButton");
    ASSERT_NE(below, nullptr);
    // A control tap: it proves that the probe answers while nothing covers it. Later taps that
    // leave the count at 1 are then the popup's doing and not a missed button.
    tapCentre(rig, below);
    ASSERT_EQ(ProbeBelow::presses(), 1);

    // Drops the calls recorded during boot and for the probe, so the page views counted below are
    // the popup's own.
    rig.clearCalls();
    rig.open(NAME);
    auto* popup = rig.newest<RateGamePopup>(NAME);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(rig.pageViews().size(), 1u);
    // The expected width grows with the texture set: 528 at index 1, 1056 at index 2.
    EXPECT_FLOAT_EQ(popup->picture()->width(), 528.0f * float(zintaro::game::settings::AssetsList::resolutionIndex));
    // Each moment: whether the popup is seen, and taps on Rate, Later and the panel below.
    const struct {
        // Seconds since the popup was opened, not since the previous moment.
        double at;
        bool seen;
    } moments[] = {{0.5, false}, {1.9, false}, {2.7, true}};
    double clock = 0;
    for (const auto& m : moments) {
        SCOPED_TRACE(m.at);
        // Advances by the difference to the last moment: 0.5, then 1.4, then 0.8 s. At 2.7 s the
        // popup can be seen but the gate of 2.8 s is still shut, which is the case a check of
        // visibility alone would miss.
        rig.seconds(m.at - clock);
        clock = m.at;
        EXPECT_EQ(popup->back()->alpha() > 0.0f, m.seen);
        EXPECT_EQ(popup->scrim()->alpha() > 0.0f, m.seen);
        tapCentre(rig, popup->rateButton());
        tapCentre(rig, popup->laterButton());
        tapCentre(rig, below);
    }
    // Still the 1 from the control tap, so none of the three taps on the probe got through.
    EXPECT_EQ(ProbeBelow::presses(), 1);
    EXPECT_TRUE(links.links.empty());
    EXPECT_EQ(rig.pageViews().size(), 1u);
    EXPECT_FALSE(popup->isHiding());
    // Another 0.6 s, which passes the gate and lets the pop-in reach its resting values.
    rig.seconds(3.3 - clock);
    EXPECT_FLOAT_EQ(popup->back()->alpha(), 1.0f);
    EXPECT_FLOAT_EQ(popup->back()->scaleX(), 1.0f);
    EXPECT_FLOAT_EQ(popup->scrim()->alpha(), 0.7f);
    EXPECT_TRUE(popup->buttonsAnswer());

    // Later: the popup fades out in 0.4 s and closes in 0.5 s; then the panel beneath answers.
    tapCentre(rig, popup->laterButton());
    EXPECT_TRUE(popup->isHiding());
    EXPECT_TRUE(links.links.empty());
    // Falls between the end of the fade at 0.4 s and the closing at 0.5 s: the popup can't be seen
    // any more but still keeps taps from the panel beneath.
    rig.seconds(0.45);
    EXPECT_FLOAT_EQ(popup->back()->alpha(), 0.0f);
    tapCentre(rig, below);
    EXPECT_EQ(ProbeBelow::presses(), 1);
    rig.seconds(0.5);
    EXPECT_EQ(rig.openCount(NAME), 0u);
    tapCentre(rig, below);
    EXPECT_EQ(ProbeBelow::presses(), 2);
}

TEST(RateGamePopupTest, RateSendsTwoConsecutivePageViewsAndOpensTheStorePageOnce) {
    LinkLog links;
    testsupport::TempDir dir("zintaro-rate");
    const std::string events = (dir.path() / "events.jsonl").string();
    ASSERT_TRUE(platform::runtime::PlayEvents::open(events));
    PopupRig rig;
    ASSERT_TRUE(rig.booted());
    rig.clearCalls();
    // Read before the popup opens, because the popup's page view uses this number and the store
    // page the next one. If it is 7, the expected views carry 7 and 8.
    const int step = zintaro::game::settings::DataAccessor::instance().numPageViews();
    rig.open(NAME);
    auto* popup = rig.newest<RateGamePopup>(NAME);
    rig.seconds(3.0);
    tapCentre(rig, popup->rateButton());
    // The second tap comes while the popup is already hiding and must add neither a link nor a
    // page view.
    tapCentre(rig, popup->rateButton());
    rig.seconds(1.0);
    // The event log is closed before the test reads the file back.
    platform::runtime::PlayEvents::close();
    EXPECT_EQ(rig.pageViews(), (std::vector<std::string>{"pageView RateGamePopup " + std::to_string(step) + " null",
                                                         "pageView GameStorePageFromRateGamePopup " +
                                                             std::to_string(step + 1) + " null"}));
    EXPECT_EQ(links.links, std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.zintaro.game"});
    EXPECT_EQ(rig.openCount(NAME), 0u);
    std::ifstream in(events);
    std::string line, opened;
    // Lines with the event are joined into one string, so this part shows that the link was
    // logged; that it was opened once is shown by the list of links above.
    while (std::getline(in, line))
        if (line.find("\"link.open\"") != std::string::npos) opened += line;
    EXPECT_NE(opened.find("\"url\":\"https://play.google.com/store/apps/details?id=com.zintaro.game\""), std::string::npos)
        << opened;
}

TEST(RateGamePopupTest, TheStoreLinkEncodesThePackageIdAndRefusesAHostThatIsNoPlainHostName) {
    // The second row covers the encoding byte by byte: space becomes %20, & %26, = %3D, / %2F, #
    // %23, and the two UTF-8 bytes C3 A9 become %C3%A9. It also shows that a port is kept, while
    // ports 0 and 99999 are refused.
    const struct {
        const char* host;
        const char* id;
        const char* link;  // null: refused
    } table[] = {
        {"play.google.com", "com.zintaro.game", "https://play.google.com/store/apps/details?id=com.zintaro.game"},
        {"store.example-1.org:8443", "a b&c=d/\xC3\xA9#x",
         "https://store.example-1.org:8443/store/apps/details?id=a%20b%26c%3Dd%2F%C3%A9%23x"},
        {"localhost", "com.zintaro.game", "https://localhost/store/apps/details?id=com.zintaro.game"},
        {"evil.example/path?id=", "x", nullptr},
        {"user@evil.example", "x", nullptr},
        {"", "x", nullptr},
        {"host:", "x", nullptr},
        {"host:99999", "x", nullptr},
        {"host:0", "x", nullptr},
        {"-host", "x", nullptr},
        {"https://host", "x", nullptr},
        {"a b", "x", nullptr},
        {"host\n", "x", nullptr},
        {"host;rm -rf", "x", nullptr},
    };
    LinkLog links;
    PopupRig rig;
    ASSERT_TRUE(rig.booted());
    for (const auto& row : table) {
        SCOPED_TRACE(row.host);
        links.links.clear();
        RateGamePopup::configure(row.host, row.id);
        // A new capture for each row, so the count of refusals starts at zero.
        platform::log::Capture log;
        rig.open(NAME);
        auto* popup = rig.newest<RateGamePopup>(NAME);
        rig.seconds(3.0);
        tapCentre(rig, popup->rateButton());
        if (row.link) {
            EXPECT_EQ(links.links, std::vector<std::string>{row.link});
            EXPECT_EQ(log.count("storePageHost"), 0u);
        } else {
            // A refused host is reported in the log once, and the opener isn't called at all.
            EXPECT_TRUE(links.links.empty());
            EXPECT_EQ(log.count("storePageHost"), 1u);
        }
        // Either way the popup closes as usual.
        EXPECT_TRUE(popup->isHiding());
        rig.seconds(1.0);
        EXPECT_EQ(rig.openCount(NAME), 0u);
    }
}

TEST(RateGamePopupTest, WinsOfTheEighteenthAndThirtySeventhLevelsOpenItEachTime) {
    // Both levels have the same board and end with the same single tap; the last two arguments
    // make one a win and the other a loss.
    const std::string win = testsupport::GameplayRig::level("0011\n0011", 2, 5, 1);
    const std::string loss = testsupport::GameplayRig::level("0011\n0011", 2, 1, 1000000);
    // The index counts from 0, so 17 is the eighteenth level and 36 the thirty-seventh. Their
    // neighbours 16 and 18 and a lost eighteenth must open nothing.
    const struct {
        int index;
        bool lost;
        int plays;
        int ratings;
    } table[] = {{16, false, 1, 0}, {17, false, 1, 1}, {17, false, 2, 2}, {18, false, 1, 0},
                 {36, false, 1, 1}, {17, true, 1, 0}};
    for (const auto& row : table) {
        SCOPED_TRACE("level number " + std::to_string(row.index + 1) + (row.lost ? " lost, " : " won, ") +
                     std::to_string(row.plays) + " plays");
        std::string levels;
        // Forty levels make index 36 exist; a loss is put in just at the row's own index.
        for (int i = 0; i < 40; ++i) levels += row.lost && i == row.index ? loss : win;
        testsupport::GameplayRig rig(levels);
        testsupport::NotingPanel::openings().clear();
        for (int play = 0; play < row.plays; ++play) {
            rig.enter(row.index);
            ASSERT_TRUE(rig.settle());
            ASSERT_TRUE(rig.tap(0, 0));
            ASSERT_TRUE(rig.settle());
            // A win and a loss both end in this state, so the difference has to show in the panels
            // opened.
            ASSERT_EQ(rig.state(), "gameplay.GameendState");
            rig.leave();
            rig.turn();
        }
        int ratings = 0;
        for (const auto& [name, data] : testsupport::NotingPanel::openings()) ratings += name == NAME;
        EXPECT_EQ(ratings, row.ratings);
    }
}

TEST(RateGamePopupTest, ClosedByNameBeforeItShowsItsPendingPopInAndGateReachNothing) {
    LinkLog links;
    PopupRig rig;
    ASSERT_TRUE(rig.booted());
    // One moment in the invisible stretch, one between the pop-in and the gate, and one after the
    // gate has opened.
    const struct {
        double closeAt;
    } table[] = {{0.5}, {2.3}, {2.9}};
    for (const auto& row : table) {
        SCOPED_TRACE(row.closeAt);
        rig.open(NAME);
        rig.seconds(row.closeAt);
        // Closed by name (the level is left): only the panel's fade runs.
        rig.shell().panels().closeByName(NAME);
        rig.seconds(0.6);
        EXPECT_EQ(rig.openCount(NAME), 0u);
        // The delayed pop-in and the buttons' gate fall due on a popup that is gone.
        rig.seconds(3);
        EXPECT_TRUE(links.links.empty());
    }
}
