/*
 * Runs coin pack purchases against a scripted store and compares the coin balance, the outcome
 * events and what the store still owns. A test scripts an operation before the step that triggers
 * it, starts the rig, buys, then settles the loop so that queued answers have arrived before
 * anything is asserted. The order under test is credit, save, consume: a pack stays with the store
 * until its grant is on disk, and a later start may hand it back. The keys saved under
 * pd.grantedPurchases then decide whether that pack is paid or only consumed.
 */
#include <gtest/gtest.h>

#include "game/purchase/IAPDirector.h"
#include "platform/log/Log.h"
#include "platform/native/Billing.h"
#include "support/PurchaseRig.h"
#include "zintaro/game/settings/DataAccessor.h"

using game::purchase::IAPDirector;
using platform::data::Value;
using testsupport::PurchaseRig;
using zintaro::game::settings::DataAccessor;

namespace {
constexpr int START = 190;
const char* PACK1 = "zintaro_coinpack_01";

// The text of one confirmed outcome as the rig lists it. The purchase field is the same for each
// pack, so these comparisons cover the id, the order and the recovery flag, but not the key
// itself. The flag is false for a pack bought in this run and true for one found in the store's
// inventory at start.
std::string confirmed(const char* id, bool recovered) {
    return std::string("BUY_COINS_FOR_REAL_MONEY_CONFIRMED {\"id\":\"") + id + "\",\"purchase\":\"<key>\",\"recovered\":" +
           (recovered ? "true" : "false") + "}";
}
}  // namespace

TEST(IAPDirector, APackIsGrantedSavedThenConsumed) {
    PurchaseRig r;
    r.start();
    r.iap.rig.settle();
    r.buy(PACK1);
    r.iap.rig.settle();
    EXPECT_EQ(r.outcomes(), std::vector<std::string>{confirmed(PACK1, false)});
    EXPECT_EQ(r.coins(), START + 100);
    EXPECT_TRUE(r.iap.rig.hub().billing().owned().empty()) << "consumed";
    // Parsed from the store file, not from the live game data, so a credit that reached only
    // memory would fail here.
    const Value saved = Value::parse(r.store->loadData("dataAccessor").str());
    EXPECT_EQ(saved["pd"]["numCurrency"].asInt(), START + 100) << "the coins are saved";
    EXPECT_EQ(saved["pd"]["grantedPurchases"].size(), 1u) << "with the purchase's key";
    const auto calls = r.iap.rig.hub().calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "billing.consume zintaro_coinpack_01"), calls.end());
}

// Repeated store answers and failed consumptions: the pack is credited once.
TEST(IAPDirector, RepeatedAnswersCreditOnce) {
    struct Case {
        const char* name;
        const char* operation;
        const char* outcome;
        // Packs the store still holds after the first run. Only a failed consumption leaves one;
        // when just the answer is lost, the store has already let the pack go.
        size_t ownedAfter;
    };
    for (const Case& c : {Case{"purchase answered twice", "purchase", "duplicate", 0},
                          Case{"consumption answered twice", "consume", "duplicate", 0},
                          Case{"consumption failing", "consume", "fail:busy", 1},
                          Case{"consumption answer lost", "consume", "never", 0}}) {
        PurchaseRig r;
        r.start();
        // Scripted after the start, so the start itself runs with normal answers.
        r.iap.rig.hub().script().set("billing", c.operation, c.outcome);
        r.buy(PACK1);
        r.iap.rig.settle();
        EXPECT_EQ(r.coins(), START + 100) << c.name;
        EXPECT_EQ(r.outcomes(), std::vector<std::string>{confirmed(PACK1, false)})
            << c.name << ": the popup hears the outcome once, before the consumption";
        EXPECT_EQ(r.iap.rig.hub().billing().owned().size(), c.ownedAfter) << c.name;

        // The next start only consumes what was granted.
        r.iap.rig.hub().script().set("billing", c.operation, "ok");
        // Drops the first run's confirmation, so the empty list expected below speaks for the
        // restart alone.
        r.clearOutcomes();
        r.restart();
        r.iap.rig.settle();
        EXPECT_EQ(r.coins(), START + 100) << c.name << " after a restart";
        EXPECT_TRUE(r.outcomes().empty()) << c.name;
        EXPECT_TRUE(r.iap.rig.hub().billing().owned().empty()) << c.name;
    }
}

// A purchase's key is kept for good: however many purchases were granted
// since, its signed record handed back by the store is only consumed.
TEST(IAPDirector, AnOldPurchaseHandedBackAfterAThousandNewerOnesIsOnlyConsumed) {
    PurchaseRig r;
    r.start();
    r.iap.rig.hub().script().set("billing", "consume", "fail:busy");  // the store keeps the record
    r.buy("zintaro_coinpack_04");
    r.iap.rig.settle();
    ASSERT_EQ(r.coins(), START + 12500);
    // The rest of the test needs this record: without it the restart would have nothing to hand
    // back and would pass for the wrong reason.
    ASSERT_EQ(r.iap.rig.hub().billing().owned().size(), 1u);
    // A thousand and one purchases granted since, as the saved record keeps them.
    Value saved = Value::parse(r.store->loadData("dataAccessor").str());
    // The real purchase has already left one key, so 1001 more make the 1002 counted at the end.
    // If the list were cut to its newest entries, the first key would be lost and the pack paid
    // twice.
    for (int i = 0; i < 1001; ++i)
        saved["pd"]["grantedPurchases"].list().emplace_back(IAPDirector::purchaseKey("desktop.newer-" + std::to_string(i)));
    // The edit goes to the file behind the running game's back and takes effect when the restart
    // loads it.
    ASSERT_TRUE(r.store->saveData("dataAccessor", saved.dump()));

    r.iap.rig.hub().script().set("billing", "consume", "ok");
    r.clearOutcomes();
    r.restart();
    r.iap.rig.settle();
    EXPECT_EQ(r.coins(), START + 12500) << "the old record pays nothing again";
    EXPECT_TRUE(r.outcomes().empty());
    EXPECT_TRUE(r.iap.rig.hub().billing().owned().empty()) << "only consumed";
    EXPECT_EQ(Value::parse(r.store->loadData("dataAccessor").str())["pd"]["grantedPurchases"].size(), 1002u);
}

TEST(IAPDirector, PacksStillOwnedAtStartAreGrantedOnceEach) {
    PurchaseRig r;
    r.iap.rig.dir().write("standins/billing.json",
                          R"({"owned": [{"productId": "zintaro_coinpack_01"}, {"productId": "zintaro_coinpack_04"}]})");
    r.iap.rig.restart();
    // Set before the start, which is when the inventory is asked for. Two packs answered twice
    // make four offers but only two credits: 190 + 100 + 12500 = 12790.
    r.iap.rig.hub().script().set("billing", "loadInventory", "duplicate");
    r.start();
    r.iap.rig.settle();
    EXPECT_EQ(r.coins(), START + 100 + 12500);
    EXPECT_EQ(r.outcomes(), (std::vector<std::string>{confirmed(PACK1, true), confirmed("zintaro_coinpack_04", true)}));
    EXPECT_TRUE(r.iap.rig.hub().billing().owned().empty());
}

TEST(IAPDirector, NothingOwnedAtStartOnlyLogs) {
    PurchaseRig r;
    r.start();
    r.iap.rig.settle();
    EXPECT_TRUE(r.outcomes().empty());
    EXPECT_EQ(r.coins(), START);
    EXPECT_NE(r.director->statusText().find("On Inventory Loaded "), std::string::npos);
}

TEST(IAPDirector, FailuresReachThePopupWithTheStoresValue) {
    struct Case {
        const char* name;
        // Runs before the start, because two of the cases break operations that belong to the
        // start.
        std::function<void(PurchaseRig&)> prepare;
        std::vector<std::string> outcomes;
    };
    // The id carries different things by failure: the product for a declined purchase, an empty
    // text and then null when billing never started, and the store's own message for a failed
    // inventory. That last failure does not block buying, so a normal confirmation follows it.
    const std::vector<Case> cases = {
        {"declined",
         [](PurchaseRig& r) { r.iap.rig.hub().script().set("billing", "purchase", "fail:card declined"); },
         {"BUY_COINS_FOR_REAL_MONEY_FAILED {\"id\":\"zintaro_coinpack_01\"}"}},
        {"billing unsupported",
         [](PurchaseRig& r) { r.iap.rig.hub().script().set("billing", "startService", "fail:no billing"); },
         {"BUY_COINS_FOR_REAL_MONEY_FAILED {\"id\":\"\"}", "BUY_COINS_FOR_REAL_MONEY_FAILED {\"id\":null}"}},
        {"inventory failing",
         [](PurchaseRig& r) { r.iap.rig.hub().script().set("billing", "loadInventory", "fail:offline"); },
         {"BUY_COINS_FOR_REAL_MONEY_FAILED {\"id\":\"offline\"}", confirmed(PACK1, false)}},
    };
    for (const auto& c : cases) {
        PurchaseRig r;
        c.prepare(r);
        r.start();
        r.iap.rig.settle();
        r.buy(PACK1);
        r.iap.rig.settle();
        EXPECT_EQ(r.outcomes(), c.outcomes) << c.name;
    }
}

TEST(IAPDirector, AGrantThatCannotBeSavedLeavesThePackWithTheStore) {
    PurchaseRig r;
    r.start();
    r.iap.rig.settle();
    // The game data loses its store: nothing can be saved any more.
    DataAccessor::instance().initialize(DataAccessor::Services{nullptr, &r.bus, {}});
    // Captures from here on, so the message looked for comes from this purchase and not from the
    // start.
    platform::log::Capture log;
    r.buy(PACK1);
    r.iap.rig.settle();
    // Consuming now would destroy the only lasting record of a pack whose coins never reached the
    // disk.
    EXPECT_EQ(r.iap.rig.hub().billing().owned().size(), 1u) << "not consumed";
    EXPECT_TRUE(log.contains("could not be saved"));
}

TEST(IAPDirector, APurchaseNothingCreditsIsLeftWithTheStore) {
    // The rig is built so that nothing credits packs. The pack must then stay owned: consumption
    // hangs on the credit having happened, not on the purchase having been answered.
    PurchaseRig r(false);
    r.start();
    r.iap.rig.settle();
    r.buy(PACK1);
    r.iap.rig.settle();
    EXPECT_EQ(r.coins(), START);
    EXPECT_EQ(r.iap.rig.hub().billing().owned().size(), 1u);
}

TEST(IAPDirector, TheStatusTextKeepsItsLatestLines) {
    PurchaseRig r;
    r.start();
    // The ids cycle through packs 01 to 04, since 1 + i % 4 runs from 1 to 4, and all 150
    // purchases are asked for before the loop settles.
    for (int i = 0; i < 150; ++i) r.buy("zintaro_coinpack_0" + std::to_string(1 + i % 4));
    r.iap.rig.settle();
    // Held in one string so that the begin and end used for counting belong to the same text.
    const std::string status = r.director->statusText();
    // Lines are joined without a trailing newline, so the number of lines is the newlines plus
    // one.
    EXPECT_EQ(size_t(std::count(status.begin(), status.end(), '\n')) + 1, IAPDirector::STATUS_LINES);
    EXPECT_EQ(status.find("Ready"), std::string::npos) << "the oldest lines went first";
    EXPECT_EQ(status.find("desktop."), std::string::npos) << "no purchase token in the status text";
}
