#include <gtest/gtest.h>

#include <filesystem>

#include "platform/crypto/Base64.h"
#include "platform/crypto/RsaSha1Verifier.h"
#include "platform/log/Log.h"
#include "platform/native/Billing.h"
#include "support/StandinRig.h"

using platform::data::Value;
using platform::native::Billing;
using testsupport::EventRecorder;
using testsupport::StandinRig;
namespace fs = std::filesystem;

namespace {

// Success and failure events are listed together, so an exact comparison of the recorded types
// also catches a failure that came along with an expected success. The elements are views, so the
// constants they refer to must outlive this list.
const std::vector<std::string_view> ALL = {
    Billing::SERVICE_READY,       Billing::SERVICE_NOT_SUPPORTED, Billing::PURCHASE_SUCCEEDED, Billing::PURCHASE_FAILED,
    Billing::ITEM_DETAILS_LOADED, Billing::ITEM_DETAILS_FAILED,   Billing::INVENTORY_LOADED,   Billing::INVENTORY_FAILED,
    Billing::CONSUME_SUCCEEDED,   Billing::CONSUME_FAILED};

// Checks a record with the public key the billing object itself hands out. The signature is
// decoded from Base64 and verified over the purchaseData text exactly as stored, so parsing that
// JSON and writing it out again could break the match. A signature that can't be decoded gives
// false, since sig is tested before it is dereferenced.
bool signedByStore(Billing& billing, const Value& record) {
    platform::crypto::RsaSha1Verifier verifier(billing.desktopPublicKey());
    auto sig = platform::crypto::Base64::decode(record["signature"].str());
    return sig && verifier.verify(record["purchaseData"].str(), *sig);
}

// Returns a reference into the rig's current hub, so after a restart this must be called again and
// the old reference dropped. It settles before returning, which keeps the answer to startService
// out of recorders that callers attach afterwards.
Billing& started(StandinRig& rig) {
    Billing& b = rig.hub().billing();
    b.startService("key");
    rig.settle();
    return b;
}

}  // namespace

// Ownership has to be recorded inside the purchase call, not when the answer arrives, so that a
// lost answer can't lose the purchase.
TEST(BillingStandin, APurchaseIsCommittedAtTheCallAndAnsweredLater) {
    StandinRig rig;
    {
        // The inner block ends the life of the recorder and of this reference before the restart
        // below replaces what they point at.
        Billing& b = started(rig);
        EventRecorder events(b, ALL);
        rig.hub().script().set("billing", "purchase", "never");
        b.purchase("zintaro_coinpack_01");
        // Checked before settle, so only work done within the call itself can satisfy it.
        ASSERT_EQ(b.owned().size(), 1u) << "the store took the purchase though its answer is lost";
        rig.settle();
        EXPECT_TRUE(events.lines().empty());
    }

    rig.restart();
    Billing& again = started(rig);
    ASSERT_EQ(again.owned().size(), 1u) << "kept across a restart";
    const Value rec = again.owned()[0].toValue();
    EXPECT_EQ(rec["productId"].str(), "zintaro_coinpack_01");
    // The key is asked of the restarted object, so this also fails if the restart changed the key
    // but left the stored record as it was.
    EXPECT_TRUE(signedByStore(again, rec));
    // purchaseData is JSON kept as text inside the record, so it is parsed a second time. The
    // product and token in the signed text must agree with the plain fields beside it.
    const Value data = Value::parse(rec["purchaseData"].str());
    EXPECT_EQ(data["productId"].str(), "zintaro_coinpack_01");
    EXPECT_EQ(data["purchaseToken"].str(), rec["purchaseToken"].str());
}

// Runs each operation from a table. Every row names the full list of events in order and the
// number of records owned at the end, so an extra, missing or swapped answer fails the row.
TEST(BillingStandin, OperationsAnswerAsTheStoreStateSays) {
    struct Case {
        const char* name;
        std::function<void(StandinRig&, Billing&)> act;
        std::vector<std::string> types;
        const char* error;  // the failure's error, when the last answer is one
        size_t owned;
    };
    const Case cases[] = {
        {"purchase", [](StandinRig&, Billing& b) { b.purchase("p1"); }, {"billing.purchaseSucceeded"}, "", 1},
        {"purchase owned",
         [](StandinRig& r, Billing& b) {
             // The first purchase is settled before the second, so the refusal is shown against a
             // completed purchase and the two events have a fixed order.
             b.purchase("p1");
             r.settle();
             b.purchase("p1");
         },
         {"billing.purchaseSucceeded", "billing.purchaseFailed"}, Billing::ITEM_ALREADY_OWNED, 1},
        {"purchase declined",
         [](StandinRig& r, Billing& b) {
             r.hub().script().set("billing", "purchase", "fail:card declined");
             b.purchase("p1");
         },
         {"billing.purchaseFailed"}, "card declined", 0},
        {"purchase cancelled",
         [](StandinRig& r, Billing& b) {
             r.hub().script().set("billing", "purchase", "cancel");
             b.purchase("p1");
         },
         {"billing.purchaseFailed"}, Billing::USER_CANCELED, 0},
        {"purchase twice answered",
         [](StandinRig& r, Billing& b) {
             // The answer is delivered twice but the store takes the purchase once: two success
             // events, one owned record.
             r.hub().script().set("billing", "purchase", "duplicate");
             b.purchase("p1");
         },
         {"billing.purchaseSucceeded", "billing.purchaseSucceeded"}, "", 1},
        {"consume",
         [](StandinRig& r, Billing& b) {
             b.purchase("p1");
             r.settle();
             b.consume("p1");
         },
         {"billing.purchaseSucceeded", "billing.consumeSucceeded"}, "", 0},
        {"consume not owned", [](StandinRig&, Billing& b) { b.consume("p1"); }, {"billing.consumeFailed"},
         Billing::ITEM_NOT_OWNED, 0},
        {"consume failing",
         [](StandinRig& r, Billing& b) {
             b.purchase("p1");
             r.settle();
             // Set under "consume" once the purchase has settled, so only the second operation
             // fails. The item must stay owned, hence the count of 1.
             r.hub().script().set("billing", "consume", "fail:busy");
             b.consume("p1");
         },
         {"billing.purchaseSucceeded", "billing.consumeFailed"}, "busy", 1},
        {"consume answer lost",
         [](StandinRig& r, Billing& b) {
             b.purchase("p1");
             r.settle();
             // The counterpart of a lost purchase answer: no consume event arrives, yet the item
             // is gone because consuming also takes effect at the call.
             r.hub().script().set("billing", "consume", "never");
             b.consume("p1");
         },
         {"billing.purchaseSucceeded"}, "", 0},
        {"test purchase", [](StandinRig&, Billing& b) { b.testPurchase(); }, {"billing.purchaseSucceeded"}, "", 1},
        {"inventory", [](StandinRig&, Billing& b) { b.loadInventory(); }, {"billing.inventoryLoaded"}, "", 0},
        {"inventory failing",
         [](StandinRig& r, Billing& b) {
             r.hub().script().set("billing", "loadInventory", "fail:offline");
             b.loadInventory();
         },
         {"billing.inventoryFailed"}, "offline", 0},
        {"details", [](StandinRig&, Billing& b) { b.loadItemDetails({"p1"}); }, {"billing.itemDetailsLoaded"}, "", 0},
    };
    for (const auto& c : cases) {
        // A new rig for each row, since otherwise "p1" bought in one row would still be owned in
        // the next, and script entries would carry over.
        StandinRig rig(false);
        Billing& b = started(rig);
        EventRecorder events(b, ALL);
        c.act(rig, b);
        rig.settle();
        EXPECT_EQ(events.types(), c.types) << c.name;
        // An empty error text starts with the terminating zero, so rows without a failure skip
        // this check. The test for recorded data is needed because the comparison above doesn't
        // stop the test, and back() on an empty list is undefined.
        if (*c.error && !events.data().empty()) {
            EXPECT_EQ(events.data().back()["error"].str(), c.error) << c.name;
        }
        EXPECT_EQ(b.owned().size(), c.owned) << c.name;
    }
}

// Only an "ok" start makes the service ready. After a refused or unanswered start, a purchase must
// still be answered, with a failure, and must leave nothing owned.
TEST(BillingStandin, TheServiceAnswersOnceAndNothingWorksBeforeIt) {
    struct Case {
        const char* outcome;
        std::vector<std::string> types;
        bool ready;
    };
    const Case cases[] = {{"ok", {"billing.serviceReady"}, true},
                          {"fail:no play store", {"billing.serviceNotSupported"}, false},
                          {"never", {}, false}};
    for (const auto& c : cases) {
        StandinRig rig(false);
        rig.hub().script().set("billing", "startService", c.outcome);
        Billing& b = rig.hub().billing();
        // Attached before startService, unlike in the other tests, because here the answer to the
        // start is what is being checked.
        EventRecorder events(b, ALL);
        b.startService("key");
        rig.settle();
        EXPECT_EQ(events.types(), c.types) << c.outcome;
        EXPECT_EQ(b.isReady(), c.ready) << c.outcome;
        // Drops the start's answer, so the list compared below holds the purchase's answer alone.
        events.clear();
        b.purchase("p1");
        rig.settle();
        if (!c.ready) {
            ASSERT_EQ(events.types(), std::vector<std::string>{"billing.purchaseFailed"}) << c.outcome;
            EXPECT_EQ(events.data()[0]["error"].str(), Billing::BILLING_UNAVAILABLE);
            EXPECT_TRUE(b.owned().empty());
        }
    }
}

// An incoming purchase is one the store holds but has not announced yet. It must come as its own
// success event after the inventory answer, then move from the incoming list to the owned one.
TEST(BillingStandin, IncomingPurchasesArriveAfterTheFirstInventoryAnswer) {
    StandinRig rig;
    rig.dir().write("standins/billing.json",
                    R"({"owned": [{"productId": "zintaro_coinpack_01"}],
                        "incoming": [{"productId": "zintaro_coinpack_02", "purchaseToken": "given-token"}]})");
    // The file was written behind the running hub, so a restart is needed before the new state is
    // read.
    rig.restart();
    Billing& b = started(rig);
    EventRecorder events(b, ALL);
    b.loadInventory();
    rig.settle();
    ASSERT_EQ(events.types(), (std::vector<std::string>{"billing.inventoryLoaded", "billing.purchaseSucceeded"}));
    // The item that was owned already is in the inventory answer, while the incoming one is left
    // to the second event. Afterwards the owned count goes from 1 to 2.
    EXPECT_EQ(events.data()[0]["purchases"].size(), 1u) << "the inventory holds what was owned before";
    const Value incoming = events.data()[1]["purchases"].at(0);
    EXPECT_EQ(incoming["productId"].str(), "zintaro_coinpack_02");
    EXPECT_EQ(incoming["purchaseToken"].str(), "given-token") << "a given token is kept";
    EXPECT_TRUE(signedByStore(b, incoming));
    EXPECT_EQ(b.owned().size(), 2u);
    EXPECT_TRUE(b.incoming().empty());
    events.clear();
    b.loadInventory();
    rig.settle();
    EXPECT_EQ(events.types(), std::vector<std::string>{"billing.inventoryLoaded"}) << "announced once";
}

// Of the five owned records, those at index 0 and 4 are usable. The first lacks a token and
// signature and gets them at load, the last brings its own and must not be signed again, and the
// three between are dropped.
TEST(BillingStandin, RecordsAreCompletedAndSignedAtLoadAndBadOnesSkipped) {
    StandinRig rig;
    rig.dir().write("standins/billing.json",
                    R"({"owned": [{"productId": "a"}, {"noId": 1}, 7, {"productId": ""},
                                  {"productId": "b", "purchaseToken": "t-b", "purchaseData": "{}", "signature": "AAAA"}],
                        "incoming": "nope"})");
    // Must exist before the restart, so that warnings given while the state is loaded are
    // captured.
    platform::log::Capture log;
    rig.restart();
    Billing& b = rig.hub().billing();
    const auto owned = b.owned();
    ASSERT_EQ(owned.size(), 2u);
    EXPECT_TRUE(signedByStore(b, owned[0].toValue())) << "completed and signed";
    EXPECT_FALSE(owned[0].purchaseToken.empty());
    EXPECT_EQ(owned[1].signature, "AAAA") << "a signed record is kept as it is";
    // One warning names the file and each fault; the file is kept aside.
    ASSERT_EQ(log.count("standins/billing.json"), 1u);
    for (const char* fault : {"record 1 of \"owned\" has no productId text", "record 2 of \"owned\" is not an object",
                              "record 3 of \"owned\" has no productId text", "\"incoming\" is not a list"})
        EXPECT_TRUE(log.contains(fault)) << fault;
    size_t aside = 0;
    // rfind with position 0 matches only at the start of the name, and the true or false result is
    // added as 1 or 0, so this counts the files set aside.
    for (const auto& e : fs::directory_iterator(rig.dir() / "standins"))
        aside += e.path().filename().string().rfind("billing.json.damaged-", 0) == 0;
    EXPECT_EQ(aside, 1u);
    const Value saved = Value::parse(testsupport::readFile(rig.dir() / "standins/billing.json"));
    EXPECT_EQ(saved["owned"].size(), 2u) << "the completed state is written back";
    EXPECT_EQ(saved["owned"].at(0)["purchaseToken"].str(), owned[0].purchaseToken);
}

// Purchases are verified against this key, so it has to stay the same across restarts for as long
// as its file can be read.
TEST(BillingStandin, TheSigningKeyIsMadeOnceAndADamagedOneReplaced) {
    StandinRig rig(true, false);
    const std::string first = rig.hub().billing().desktopPublicKey();
    ASSERT_TRUE(fs::exists(rig.dir() / "standins/billing-key.pem"));
    // Masks out the read bit for other users, which must not be set on a private key file.
    EXPECT_EQ(fs::status(rig.dir() / "standins/billing-key.pem").permissions() & fs::perms::others_read, fs::perms::none);
    rig.restart();
    EXPECT_EQ(rig.hub().billing().desktopPublicKey(), first) << "the same key after a restart";

    rig.dir().write("standins/billing-key.pem", "garbage");
    rig.restart();
    // Opened after the restart but before the key is asked for, so the warning has to come from
    // the request for the key.
    platform::log::Capture log;
    EXPECT_NE(rig.hub().billing().desktopPublicKey(), first);
    EXPECT_TRUE(log.contains("holds no RSA private key"));
}

// Verifies with the rig's own key instead of the one billing reports, which shows that the given
// key did the signing and not one made on the spot.
TEST(BillingStandin, AGivenKeySignsTheRecords) {
    StandinRig rig(false);
    Billing& b = started(rig);
    b.purchase("p");
    rig.settle();
    platform::crypto::RsaSha1Verifier verifier(StandinRig::billingKey().publicBase64());
    const auto r = b.owned()[0];
    EXPECT_TRUE(verifier.verify(r.purchaseData, *platform::crypto::Base64::decode(r.signature)));
}
