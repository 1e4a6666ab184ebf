/*
 * Drives the Android purchase mode through its manager, with billing answers scripted or
 * dispatched by hand and time moved forward by the rig. Each test starts a rig, lets the start-up
 * finish so that the ready event arrives, usually clears the recorded events, then triggers one
 * thing and compares what was recorded. Scripts have to be set before the start, because the start
 * is what asks the billing service. Where a test checks events without moving time first, it is
 * proving that the answer came during the call itself. Purchase records pass a signature check on
 * their way, so the rig's key and the records have to belong together.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/iap/IIAPInventoryItem.h"
#include "core/iap/events/IAPEvent.h"
#include "core/iap/mode/AndroidModeOnline.h"
#include "core/iap/mode/PurchaseRecordCheck.h"
#include "platform/log/Log.h"
#include "platform/native/Billing.h"
#include "support/IapRig.h"

using core::iap::IIAPInventoryItem;
using core::iap::mode::AndroidModeOnline;
using core::iap::mode::PurchaseRecordCheck;
using platform::data::Value;
using platform::native::Billing;
using testsupport::IapRig;
using testsupport::StandinRig;

namespace {
// Keeps the order of the list, which the callers compare exactly. Entries that are not inventory
// items are skipped without a failure, so a wrong type shows up as a shorter list; an item without
// an id appears as "?".
std::vector<std::string> ids(const Value& items) {
    std::vector<std::string> out;
    for (const auto& v : items.asList())
        if (auto* item = v.as<IIAPInventoryItem>()) out.push_back(item->id().value_or("?"));
    return out;
}
}  // namespace

// Whether the device has billing, how the billing service answers, and what
// each store operation then gives.
TEST(AndroidModeOnline, SupportServiceAnswerAndOperation) {
    // The service text is the script for startService. With "supported" false it is still "ok",
    // which shows that the missing extension alone makes purchases unavailable.
    struct Case {
        bool supported;
        const char* service;
        bool available;
    };
    // One store call with the event expected when billing is unavailable and the one expected when
    // it works. The failure data differs by operation: a failed purchase carries null, the other
    // three carry a text.
    struct Op {
        const char* name;
        std::function<void(core::iap::IIAPManager&)> call;
        const char* failure;
        Value failureData;
        const char* success;
    };
    const std::vector<Op> ops = {
        {"purchase", [](auto& m) { m.purchaseIAPUnit("zintaro_coinpack_01"); }, "event.iap.purchaseFailed", Value(),
         "event.iap.purchaseCompleted"},
        {"consume", [](auto& m) { m.consumeIAPUnit("zintaro_coinpack_01"); }, "event.iap.consumingFailed", "",
         "event.iap.consumingFailed"},  // nothing owned: the store refuses
        {"inventory", [](auto& m) { m.requestInventory(); }, "event.iap.inventoryLoadFailed", "",
         "event.iap.inventoryLoaded"},
        {"units", [](auto& m) {
             std::vector<std::string> ids{"zintaro_coinpack_01"};
             // The list is a local of this lambda and is gone once the call returns, while the
             // answer arrives later in settle. The pointer may therefore be used only during the
             // call.
             m.requestIAPUnits(&ids);
         },
         "event.iap.puLoadFailed", "", "event.iap.puLoaded"},
    };
    for (const Case& c : {Case{true, "ok", true}, Case{true, "fail:not here", false}, Case{true, "never", false},
                          Case{false, "ok", false}}) {
        // Each pair gets a fresh rig, 4 cases by 4 operations making 16 runs, so that no event or
        // scripted answer carries over from one to the next.
        for (const Op& op : ops) {
            const std::string name = std::string(c.supported ? "supported" : "unsupported") + "/" + c.service + "/" + op.name;
            IapRig r;
            if (!c.supported) r.rig.hub().script().set("billing", "supported", "fail");
            r.rig.hub().script().set("billing", "startService", c.service);
            r.start();
            EXPECT_TRUE(r.seen.empty()) << name << ": the ready event never comes inside the start";
            // Waits 100 ms beyond the limit, since with "never" the ready event comes only when
            // the waiting time runs out. The other cases are answered well within it, and one wait
            // serves them all.
            r.rig.advance(AndroidModeOnline::SERVICE_ANSWER_MS + 100, 500);
            ASSERT_EQ(r.types(), std::vector<std::string>{"event.iap.ready"}) << name;
            EXPECT_EQ(r.manager->isIAPAvailable(), c.available) << name;
            EXPECT_EQ(r.manager->getMode(), 1) << name;
            // Drops the ready event so that index 0 below is the operation's own event.
            r.seen.clear();
            op.call(*r.manager);
            if (!c.available) {
                // No time has passed since the call, so this holds only if the failure is sent
                // before the call returns. A caller has to have its listener in place beforehand.
                ASSERT_EQ(r.types(), std::vector<std::string>{op.failure}) << name << ": answered during the call";
                EXPECT_EQ(r.seen[0].data, op.failureData) << name;
                EXPECT_EQ(r.seen[0].mode, 1) << name;
            } else {
                // With billing available the order is reversed: nothing may arrive during the
                // call, and the result comes once the rig settles.
                EXPECT_TRUE(r.seen.empty()) << name;
                r.rig.settle();
                ASSERT_EQ(r.types(), std::vector<std::string>{op.success}) << name;
            }
            if (!c.supported) {
                // The exact list proves two things: support is asked once, and neither the start
                // nor the operation reaches any other billing call.
                EXPECT_EQ(r.rig.hub().calls(), std::vector<std::string>{"billing.isSupported"})
                    << name << ": the missing extension is never called";
            }
        }
    }
}

TEST(AndroidModeOnline, NoServiceAnswerInTenSecondsMakesPurchasesUnavailable) {
    IapRig r;
    // The answer is set to come at 12000 ms, after the limit of 10 s, so the same run covers both
    // the timeout and an answer that arrives too late.
    r.rig.hub().script().set("billing", "startService", "delay:12000");
    platform::log::Capture log;
    r.start();
    // Stops at 9900 ms, just short of the limit; the next 200 ms lead to 10100 ms and past it.
    r.rig.advance(9900, 100);
    EXPECT_TRUE(r.seen.empty());
    r.rig.advance(200, 100);
    EXPECT_EQ(r.types(), std::vector<std::string>{"event.iap.ready"});
    EXPECT_FALSE(r.manager->isIAPAvailable());
    EXPECT_TRUE(log.contains("did not answer within 10 s"));
    // Moves on to 13100 ms, beyond the delayed answer at 12000 ms. A second ready event or a
    // switch to available would show that the late answer was still heard.
    r.rig.advance(3000, 500);
    EXPECT_EQ(r.types(), std::vector<std::string>{"event.iap.ready"}) << "a late answer counts no more";
    EXPECT_FALSE(r.manager->isIAPAvailable());
}

TEST(AndroidModeOnline, EachExtensionEventBecomesItsPurchaseEvent) {
    struct Case {
        std::string_view extension;
        Value data;
        const char* type;
        // Null here means that the data is not compared, not that null is expected. The rows that
        // carry items or units are examined separately in the loop.
        Value expected;  // the event's data, for texts and null
    };
    const Value rec = IapRig::record("zintaro_coinpack_02", "tok-2");
    const std::vector<Case> cases = {
        {Billing::PURCHASE_SUCCEEDED, Value::map({{"purchases", Value::list({rec})}}), "event.iap.purchaseCompleted", Value()},
        {Billing::PURCHASE_FAILED, Value::map({{"productId", "zintaro_coinpack_02"}, {"error", "x"}}),
         "event.iap.purchaseFailed", "zintaro_coinpack_02"},
        {Billing::ITEM_DETAILS_LOADED,
         Value::map({{"details", Value::list({Value::map({{"productId", "p"}, {"title", "T"}, {"price", "$1"}})})}}),
         "event.iap.puLoaded", Value()},
        {Billing::ITEM_DETAILS_FAILED, Value::map({{"error", "e1"}}), "event.iap.puLoadFailed", "e1"},
        {Billing::INVENTORY_LOADED, Value::map({{"purchases", Value::list({rec})}}), "event.iap.inventoryLoaded", Value()},
        {Billing::INVENTORY_FAILED, Value::map({{"error", "e2"}}), "event.iap.inventoryLoadFailed", "e2"},
        {Billing::CONSUME_SUCCEEDED, Value::map({{"productId", "zintaro_coinpack_02"}}), "event.iap.consumingCompleted",
         "zintaro_coinpack_02"},
        {Billing::CONSUME_FAILED, Value::map({{"productId", "p"}, {"error", "e3"}}), "event.iap.consumingFailed", "e3"},
    };
    for (const auto& c : cases) {
        IapRig r;
        r.start();
        r.rig.settle();
        r.seen.clear();
        // Dispatches straight from the billing object, with no store operation before it, so the
        // mode has to react to the event alone. The result is checked without settling, which
        // means the translation happens within the dispatch.
        r.rig.hub().billing().dispatchEventWith(c.extension, false, c.data);
        ASSERT_EQ(r.types(), std::vector<std::string>{c.type}) << c.extension;
        EXPECT_EQ(r.seen[0].mode, 1);
        if (!c.expected.isNull()) EXPECT_EQ(r.seen[0].data, c.expected) << c.extension;
        if (c.extension == Billing::PURCHASE_SUCCEEDED || c.extension == Billing::INVENTORY_LOADED) {
            auto* item = r.seen[0].data.at(0).as<IIAPInventoryItem>();
            ASSERT_NE(item, nullptr);
            // The same record gives quantity 1 when it was just bought and 0 when it comes from
            // the inventory, so the quantity depends on the event and not on the record.
            EXPECT_EQ(item->quantity(), c.extension == Billing::PURCHASE_SUCCEEDED ? 1 : 0);
            EXPECT_EQ(item->data()["purchaseToken"].str(), "tok-2") << "the store's record is the item's data";
        }
        if (c.extension == Billing::ITEM_DETAILS_LOADED) {
            auto* unit = r.seen[0].data.at(0).as<core::iap::IIAPUnit>();
            ASSERT_NE(unit, nullptr);
            EXPECT_EQ(unit->priceAsString().value_or(""), "$1");
            // The price "$1" is kept as text and not parsed into a number. NaN is unequal even to
            // itself, so an equality check could not be used here.
            EXPECT_TRUE(std::isnan(unit->price()));
            EXPECT_FALSE(r.manager->IAPUnits().has_value()) << "loaded details are not stored";
        }
    }
    // The two service answers: only the first counts.
    IapRig r;
    // With the scripted service silent, the two events dispatched below are the only answers. "Not
    // supported" goes first: if the later "ready" counted as well, there would be a second ready
    // event or the manager would become available.
    r.rig.hub().script().set("billing", "startService", "never");
    r.start();
    r.rig.hub().billing().dispatchEventWith(Billing::SERVICE_NOT_SUPPORTED, false, Value());
    r.rig.hub().billing().dispatchEventWith(Billing::SERVICE_READY, false, Value());
    EXPECT_EQ(r.types(), std::vector<std::string>{"event.iap.ready"});
    EXPECT_FALSE(r.manager->isIAPAvailable());
}

TEST(AndroidModeOnline, RecordsAreCheckedBeforeTheGameHearsOfThem) {
    struct Case {
        const char* name;
        Value record;
        const char* reason;  // empty: accepted
    };
    // Each altered record starts from a good one and changes the signature only, so a refusal can
    // have no other cause.
    Value unsigned_ = IapRig::record("zintaro_coinpack_01", "t1");
    unsigned_.map().erase("signature");
    Value bad = IapRig::record("zintaro_coinpack_01", "t1");
    // This signature is well formed but was made for the token "other". It gets past the decoding
    // and fails in the comparison, unlike the "***" below, which cannot be decoded.
    bad["signature"] = IapRig::record("zintaro_coinpack_01", "other")["signature"];
    Value notBase64 = IapRig::record("zintaro_coinpack_01", "t1");
    notBase64["signature"] = "***";
    const std::vector<Case> cases = {
        {"valid", IapRig::record("zintaro_coinpack_01", "t1"), ""},
        {"bad signature", bad, "bad signature"},
        {"signature not Base64", notBase64, "not Base64"},
        {"for another product", IapRig::record("zintaro_coinpack_04", "t1", "zintaro_coinpack_01"), "another product"},
        {"for another token", IapRig::record("zintaro_coinpack_01", "t1", "", "t9"), "another purchase token"},
        {"missing signature", unsigned_, "unsigned"},
        {"no token", IapRig::record("zintaro_coinpack_01", ""), "no purchase token"},
    };
    // Must be the key the rig's records are signed with, otherwise the "valid" row would be
    // refused too.
    platform::crypto::RsaSha1Verifier key(StandinRig::billingKey().publicBase64());
    for (const auto& c : cases) {
        // An empty result means that the record is accepted. Checking the function directly gives
        // the exact reason, which the event sent by the mode does not show.
        auto why = PurchaseRecordCheck::rejectReason(c.record, key);
        if (!*c.reason) {
            // Dereferencing the reason is fine here, because gtest evaluates the streamed text
            // only when the expectation fails, and then there is a reason.
            EXPECT_FALSE(why) << c.name << " is refused: " << *why;
        } else {
            ASSERT_TRUE(why) << c.name;
            EXPECT_NE(why->find(c.reason), std::string::npos) << c.name << ": " << *why;
        }
        // Through the mode: a refused record never reaches the game.
        IapRig r;
        r.start();
        r.rig.settle();
        r.seen.clear();
        platform::log::Capture log;
        r.rig.hub().billing().dispatchEventWith(Billing::PURCHASE_SUCCEEDED, false,
                                                Value::map({{"purchases", Value::list({c.record})}}));
        // One record gives exactly one event, whether it is accepted or refused, so a purchase is
        // never left without an answer.
        ASSERT_EQ(r.seen.size(), 1u) << c.name;
        EXPECT_EQ(r.seen[0].type, *c.reason ? "event.iap.purchaseFailed" : "event.iap.purchaseCompleted") << c.name;
        if (*c.reason) {
            EXPECT_TRUE(log.contains("is refused")) << c.name;
            // The fallback text serves the row whose signature was erased, as there would be
            // nothing useful to search for otherwise.
            EXPECT_FALSE(log.contains(c.record["signature"].asString("@none@"))) << "the log never shows a signature";
            // Searches the whole captured log, so new log wording that happens to contain "t1"
            // would fail here too.
            EXPECT_FALSE(log.contains("t1")) << "the log never shows a token";
        }
    }
}

TEST(AndroidModeOnline, TwoRecordsMakeOneCompletionWithTwoItemsAndOnlyGoodOnesCount) {
    IapRig r;
    r.start();
    r.rig.settle();
    r.seen.clear();
    Value forged = IapRig::record("zintaro_coinpack_03", "t3");
    // Takes the signature from a record for the same product but another token, so only this one
    // of the three records is refused.
    forged["signature"] = IapRig::record("zintaro_coinpack_03", "zz")["signature"];
    r.rig.hub().billing().dispatchEventWith(
        Billing::PURCHASE_SUCCEEDED, false,
        Value::map({{"purchases", Value::list({IapRig::record("zintaro_coinpack_01", "t1"), forged,
                                               IapRig::record("zintaro_coinpack_02", "t2")})}}));
    // The refused record adds no failure event of its own as long as others are good. It is left
    // out, and the two good ones keep their order.
    ASSERT_EQ(r.types(), std::vector<std::string>{"event.iap.purchaseCompleted"});
    EXPECT_EQ(ids(r.seen[0].data), (std::vector<std::string>{"zintaro_coinpack_01", "zintaro_coinpack_02"}));
}

TEST(AndroidModeOnline, AnEmptyKeySettingChecksWithTheDesktopStoresKeyAndABadOneRefusesAll) {
    {
        IapRig r;
        platform::log::Capture log;
        // The second argument is the key setting. The log capture already exists at this point, so
        // messages written during the start are caught.
        r.start(1, "");
        r.rig.settle();
        EXPECT_TRUE(log.contains("desktop store's own key"));
        // A whole purchase is made to show that the key chosen really fits the records the desktop
        // store signs, which the log line alone would not prove.
        r.manager->purchaseIAPUnit("zintaro_coinpack_01");
        r.rig.settle();
        EXPECT_EQ(r.types(), (std::vector<std::string>{"event.iap.ready", "event.iap.purchaseCompleted"}));
    }
    IapRig r;
    platform::log::Capture log;
    r.start(1, "not a key");
    r.rig.settle();
    EXPECT_TRUE(log.contains("holds no RSA public key"));
    // A bad key does not hold up the start: the ready event still comes, and the refusal shows
    // only when a record has to be checked.
    r.manager->purchaseIAPUnit("zintaro_coinpack_01");
    r.rig.settle();
    EXPECT_EQ(r.types(), (std::vector<std::string>{"event.iap.ready", "event.iap.purchaseFailed"}));
}

TEST(AndroidModeOnline, TheTestModesBuyTheTestProductAndReportModeOne) {
    // Both ids end in a completed purchase, 8 included, and both are reported as mode 1 rather
    // than the id that was asked for.
    for (int32_t mode : {4, 8}) {
        IapRig r;
        r.start(mode);
        r.rig.settle();
        EXPECT_EQ(r.manager->getMode(), 1) << mode;
        EXPECT_FALSE(r.manager->isTransactionVerificationSupported()) << mode;
        r.manager->purchaseIAPUnit("zintaro_coinpack_01");
        r.rig.settle();
        ASSERT_EQ(r.types(), (std::vector<std::string>{"event.iap.ready", "event.iap.purchaseCompleted"})) << mode;
        // The game asked for another product, yet the item names the test product, so code that
        // grants goods by item id sees the test id.
        EXPECT_EQ(ids(r.seen[1].data), std::vector<std::string>{Billing::TEST_PRODUCT_ID});
        EXPECT_EQ(r.seen[1].mode, 1);
    }
}

TEST(AndroidModeOnline, OnlyHttpsOrLoopbackHttpMayBeAVerificationUrl) {
    struct Case {
        const char* url;
        bool allowed;
    };
    // The scheme is matched without regard to case, and plain http needs a host that is exactly a
    // loopback name. A longer host that merely begins with the loopback address is refused, as is
    // "localhost" before an "@", where it is user information and not the host. Ftp fails even on
    // loopback, and https fails without a host.
    for (const Case& c : {Case{"https://verify.example.com/api", true}, Case{"HTTPS://verify.example.com", true},
                          Case{"http://127.0.0.1:8080/v", true}, Case{"http://localhost/v", true},
                          Case{"http://[::1]:9/v", true}, Case{"http://verify.example.com/v", false},
                          Case{"http://127.0.0.1.evil.com/v", false}, Case{"http://localhost@evil.com/v", false},
                          Case{"ftp://127.0.0.1/v", false}, Case{"https://", false}, Case{"", false}})
        EXPECT_EQ(AndroidModeOnline::isAllowedVerificationUrl(c.url), c.allowed) << c.url;
}
