/*
 * Drives the store manager purely through bus events and checks the balance, the events and panels
 * that follow, and the analytics reports. A pack outcome is matched by product id, credited once
 * per purchase key and then reported; a request for extra moves either spends coins or opens the
 * coin popup. Dispatching is synchronous, so results are asserted right after it with no loop to
 * settle. StoreManager and DataAccessor are singletons, so ShopRig resets both when it is built
 * and when it goes, and tests share no balance or keys.
 */
#include <gtest/gtest.h>

#include "game/purchase/StoreManager.h"
#include "core/eventbus/EventBusProxy.h"
#include "core/panels/panelManager/IPanelManager.h"
#include "core/storage/StorageManagerLocalStore.h"
#include "game/purchase/IAPDirector.h"
#include "platform/runtime/Clock.h"
#include "support/RecordingAnalyticManager.h"
#include "support/TempDir.h"
#include "zintaro/game/settings/DataAccessor.h"

using game::purchase::StoreManager;
using platform::data::Value;
using zintaro::game::settings::DataAccessor;

namespace {

// Opens nothing: it notes each open request and ignores the other calls, so tests see which popup
// was asked for without a scene.
class RecordingPanels : public core::panels::panelManager::IPanelManager {
public:
    // Refers to the rig's log and does not own one, which puts panel requests and bus events in a
    // single sequence whose order can be compared.
    std::vector<std::string>& log;
    explicit RecordingPanels(std::vector<std::string>& l) : log(l) {}
    std::shared_ptr<core::panels::IPanel> open(const std::string& name, Value, bool, int, bool, int) override {
        log.push_back("open " + name);
        // Callers of open get a null panel here, so code under test must not use the result
        // unchecked.
        return nullptr;
    }
    void closeByName(const std::string&, bool) override {}
    void close(core::panels::IPanel*) override {}
    void bringPanelToFront(const std::string&) override {}
    void bringPanelToBack(const std::string&) override {}
    void updateSize(int, int) override {}
    std::optional<std::vector<std::shared_ptr<core::panels::IPanel>>> getPanel(const std::string&) const override {
        return std::nullopt;
    }
    void closeAllDialog() override {}
    void disposeAllPanels() override {}
    void registerPanel(const std::string&, core::panels::panelManager::PanelKind) override {}
    void setDisplayContainer(platform::scene::DisplayObjectContainer&, int, int) override {}
};

// The store manager on the bus with the game data on a real store file; one
// log of what reaches the bus listeners, the panels and analytics, in order.
struct ShopRig {
    platform::runtime::ManualClock clock;
    testsupport::TempDir dir;
    core::eventbus::EventBusProxy bus{static_cast<core::poolmanager::IPoolManager*>(nullptr), nullptr};
    std::unique_ptr<core::storage::StorageManagerLocalStore> store;
    // Must be declared before panels, which binds a reference to it during construction.
    std::vector<std::string> log;
    RecordingPanels panels{log};
    testsupport::RecordingAnalyticManager analytics;

    // The order matters: old singletons are dropped first, the game data gets its store before the
    // coins are set, and the store manager is initialised once the balance it will work on is in
    // place.
    explicit ShopRig(int coins = 190) {
        platform::runtime::setWallClock(&clock);
        DataAccessor::resetInstance();
        store = std::make_unique<core::storage::StorageManagerLocalStore>("zintaroSO", "/", dir.path());
        DataAccessor::instance().initialize(DataAccessor::Services{store.get(), &bus, {}});
        DataAccessor::instance().playerData()->setNumCurrency(coins);
        StoreManager::resetInstance();
        StoreManager::instance().initialize(&bus, &panels, &analytics);
        for (auto type : {"EXTRA_MOVES_BUY_FAILED", "EXTRA_MOVES_BUY_SUCCESS", "ADD_EXTRA_MOVES", "playerJustEarnedCurrencyFromPurchase"})
            bus.addSceneEventListener(type, [this](platform::events::Event& e) {
                // An event without data is logged as its bare type; otherwise its JSON follows
                // after a space, as in ADD_EXTRA_MOVES {"moves":5}.
                log.push_back(e.type() + (e.data().isNull() ? "" : " " + e.data().dump()));
            });
    }
    // The singletons and the wall clock were given pointers to this rig's members, so they are
    // released here, before those members are destroyed.
    ~ShopRig() {
        StoreManager::resetInstance();
        DataAccessor::resetInstance();
        platform::runtime::setWallClock(nullptr);
    }
    int coins() const { return DataAccessor::instance().playerData()->numCurrency(); }
    std::vector<std::string> analyticsCalls() const { return analytics.calls; }
};

}  // namespace

TEST(StoreManager, PackOutcomesByProductId) {
    struct Case {
        const char* id;
        bool confirmed;
        int coinsAfter;
        const char* report;  // empty: none
    };
    // Each row starts from 190 coins, so pack 02 confirmed gives 190 + 600 = 790. A failed known
    // pack leaves the balance alone but is still reported, as FailTechnical. The last four ids
    // match no pack and cause neither credit nor report; the upper-case one shows that matching is
    // case-sensitive, and "offline" is the kind of store message a failure can carry as its id.
    const Case cases[] = {
        {"zintaro_coinpack_01", true, 290, "purchase zintaro_coinpack_01 Qovarra Success | zintaro_coinpack_01 coins coins 100 | 0.99 100 0 USD"},
        {"zintaro_coinpack_02", true, 790, "purchase zintaro_coinpack_02 Qovarra Success | zintaro_coinpack_02 coins coins 600 | 4.99 600 0 USD"},
        {"zintaro_coinpack_03", true, 2690, "purchase zintaro_coinpack_03 Qovarra Success | zintaro_coinpack_03 coins coins 2500 | 19.99 2500 0 USD"},
        {"zintaro_coinpack_04", true, 12690, "purchase zintaro_coinpack_04 Qovarra Success | zintaro_coinpack_04 coins coins 12500 | 99.99 12500 0 USD"},
        {"zintaro_coinpack_01", false, 190, "purchase zintaro_coinpack_01 Qovarra FailTechnical | zintaro_coinpack_01 coins coins 100 | 0.99 100 0 USD"},
        {"zintaro_coinpack_02", false, 190, "purchase zintaro_coinpack_02 Qovarra FailTechnical | zintaro_coinpack_02 coins coins 600 | 4.99 600 0 USD"},
        {"zintaro_coinpack_03", false, 190, "purchase zintaro_coinpack_03 Qovarra FailTechnical | zintaro_coinpack_03 coins coins 2500 | 19.99 2500 0 USD"},
        {"zintaro_coinpack_04", false, 190, "purchase zintaro_coinpack_04 Qovarra FailTechnical | zintaro_coinpack_04 coins coins 12500 | 99.99 12500 0 USD"},
        {"", true, 190, ""},
        {"offline", false, 190, ""},
        {"zintaro_coinpack_05", true, 190, ""},
        {"ZINTARO_COINPACK_01", true, 190, ""},
    };
    for (const Case& c : cases) {
        // A fresh rig per row is needed because the rows share the key key-1, and a key already
        // credited pays nothing.
        ShopRig r;
        r.bus.dispatchSceneEventWith(c.confirmed ? game::purchase::IAPDirector::BUY_ITEM_CONFIRMED
                                                 : game::purchase::IAPDirector::BUY_ITEM_FAILED,
                                     Value::map({{"id", c.id}, {"purchase", "key-1"}}));
        EXPECT_EQ(r.coins(), c.coinsAfter) << c.id;
        // Dereferencing the report tests its first character, so an empty text means that no
        // analytics call is expected.
        EXPECT_EQ(r.analyticsCalls(), *c.report ? std::vector<std::string>{c.report} : std::vector<std::string>{}) << c.id;
    }
    // A null id and a purchase already credited change nothing.
    ShopRig r;
    r.bus.dispatchSceneEventWith(game::purchase::IAPDirector::BUY_ITEM_FAILED, Value::map({{"id", Value()}}));
    // The second pass repeats the same key: the balance stops at 290, not 390, and the repeat is
    // not reported either.
    for (int i = 0; i < 2; ++i)
        r.bus.dispatchSceneEventWith(game::purchase::IAPDirector::BUY_ITEM_CONFIRMED,
                                     Value::map({{"id", "zintaro_coinpack_01"}, {"purchase", "key-1"}}));
    EXPECT_EQ(r.coins(), 290);
    EXPECT_EQ(r.analyticsCalls().size(), 1u);
    EXPECT_EQ(StoreManager::instance().getItemByKey("zintaro_coinpack_01"), nullptr) << "the pack list stays empty";
}

TEST(StoreManager, ExtraMovesForCoins) {
    struct Case {
        int coins;
        int after;
        std::vector<std::string> log;
    };
    // The price is 99 coins, tried one below, exact and one above. When coins are short the popup
    // opens before the failure is announced; on success the moves are added before the success
    // event.
    const Case cases[] = {
        {98, 98, {"open GetCoinsPopup", "EXTRA_MOVES_BUY_FAILED"}},
        {99, 0, {"ADD_EXTRA_MOVES {\"moves\":5}", "EXTRA_MOVES_BUY_SUCCESS {\"moves\":5}"}},
        {100, 1, {"ADD_EXTRA_MOVES {\"moves\":5}", "EXTRA_MOVES_BUY_SUCCESS {\"moves\":5}"}},
    };
    for (const Case& c : cases) {
        ShopRig r(c.coins);
        DataAccessor::instance().setCurrentLevel(7);
        DataAccessor::instance().setNumPageViews(3);
        r.bus.dispatchSceneEventWith("buyExtraMovesAttempt");
        EXPECT_EQ(r.coins(), c.after) << c.coins;
        EXPECT_EQ(r.log, c.log) << c.coins;
        // Expected in each case, so the page view is sent whether or not the purchase succeeds. It
        // carries the count as it was, 3, and the counter then moves on to 4.
        EXPECT_EQ(r.analyticsCalls(), std::vector<std::string>{"pageView BuyExtraMoves 3 {\"Page\":\"BuyExtraMoves\",\"Level\":7}"});
        EXPECT_EQ(DataAccessor::instance().numPageViews(), 4);
    }
    ShopRig r;
    // The balance is the default 190, enough for the moves, so this popup does not depend on being
    // short of coins. A second click asks for it again.
    r.bus.dispatchSceneEventWith("COINS_DISPLAY_CLICKED");
    r.bus.dispatchSceneEventWith("COINS_DISPLAY_CLICKED");
    EXPECT_EQ(r.log, (std::vector<std::string>{"open GetCoinsPopup", "open GetCoinsPopup"}));
}

// A pack bought while short of coins completes the waiting extra-moves purchase
// inside the credit, before the pack is reported.
TEST(StoreManager, ReentrantOrder) {
    // 20 coins cannot pay for the moves, but 20 + 100 - 99 leaves 21 once the pack is credited.
    ShopRig r(20);
    // Dispatches from inside a listener, so the whole extra-moves purchase runs while the pack's
    // confirmation is still being handled. The coins must be in the balance before this event goes
    // out, or the attempt would fail.
    r.bus.addSceneEventListener("playerJustEarnedCurrencyFromPurchase", [&r](platform::events::Event&) {
        r.bus.dispatchSceneEventWith("buyExtraMovesAttempt");
    });
    r.bus.dispatchSceneEventWith(game::purchase::IAPDirector::BUY_ITEM_CONFIRMED,
                                 Value::map({{"id", "zintaro_coinpack_01"}, {"purchase", "k"}}));
    EXPECT_EQ(r.coins(), 21);
    EXPECT_EQ(r.log, (std::vector<std::string>{"playerJustEarnedCurrencyFromPurchase", "ADD_EXTRA_MOVES {\"moves\":5}",
                                               "EXTRA_MOVES_BUY_SUCCESS {\"moves\":5}"}));
    // Stops the test here if a report is missing, since the next lines index the list.
    ASSERT_EQ(r.analyticsCalls().size(), 2u);
    // rfind with position 0 can match only at the start, which makes it a prefix test.
    EXPECT_EQ(r.analyticsCalls()[0].rfind("pageView BuyExtraMoves", 0), 0u) << "the moves first";
    EXPECT_EQ(r.analyticsCalls()[1].rfind("purchase zintaro_coinpack_01", 0), 0u) << "then the pack";
}
