/*
 * Sends messages through the mobile and Tapjoy senders and checks what reaches their platform
 * extensions. A converter writes a record into a payload, message() wraps it and adds the
 * transaction result, and the sender turns both into hits or calls that the extension keeps. Those
 * lists grow until they are cleared, so the tests clear them before counting again. Each test has
 * its own rig, hub and configuration, and changes to the configuration reach a sender that already
 * exists.
 */
#include <gtest/gtest.h>

#include "platform/native/GoogleAnalyticsMobile.h"
#include "platform/native/Standins.h"
#include "platform/native/Tapjoy.h"
#include "support/AnalyticsRig.h"
#include "tavrin/analytics/AnalyticConfiguration.h"
#include "tavrin/analytics/gamobile/DeviceGAMobileSender.h"
#include "tavrin/analytics/gamobile/GAMEventConverter.h"
#include "tavrin/analytics/sdk/impl/exceptions/EventCorruptedException.h"
#include "tavrin/analytics/tapjoy/DeviceTapjoySender.h"
#include "tavrin/analytics/tapjoy/TapjoyEventConverter.h"

using namespace tavrin::analytics;
using platform::data::Value;
namespace model = tavrin::analytics::sdk::impl::model;

namespace {

// Only the Tapjoy and mobile flags are true. The key and the property id are recognisable texts,
// because later tests search the logs for them.
std::shared_ptr<AnalyticConfiguration> configuration() {
    auto session = std::make_shared<const sdk::SessionInfo>("1", "a", "h", std::string("s"));
    return std::make_shared<AnalyticConfiguration>(
        false, nullptr, true, std::make_shared<const TapjoyInfo>("secret-sdk-key", Value::map({{"debug", false}})), false,
        std::make_shared<const TAInfo>(session, "http://127.0.0.1:9/"), true, std::make_shared<const GAMInfo>("UA-12345678-9"));
}

// A message as the tracking manager builds it from a converted payload.
sdk::EventMessagePtr message(const std::string& id, Value payload, const char* result = nullptr) {
    auto m = std::make_shared<sdk::EventMessage>();
    m->eventName = "E";
    m->eventId = id;
    // The result sits in the payload beside the record, not inside it. It must be added before the
    // payload is moved into the message.
    if (result) payload["TransactionResult"] = result;
    m->payload = std::move(payload);
    return m;
}

class ProviderSendersTest : public ::testing::Test {
protected:
    testsupport::AnalyticsRig rig;
    // The hub works on the rig's loop, so rig has to be declared first: members are built in this
    // order and destroyed in reverse.
    platform::native::Standins hub{"", &rig.loop()};
    std::shared_ptr<AnalyticConfiguration> conf = configuration();
    gamobile::GAMEventConverter toMobile;
    tapjoy::TapjoyEventConverter toTapjoy;
    std::shared_ptr<model::ItemInfo> pack = std::make_shared<model::ItemInfo>("zintaro_coinpack_01", "zintaro_coinpack_01", "coins", 100);
    std::shared_ptr<model::PriceInfo> price = std::make_shared<model::PriceInfo>(0.99, 100);

    // No transaction is passed, so a purchase succeeds or fails only by the result given to
    // message().
    Value purchasePayload(EventConverterBase& c) { return c.purchase(nullptr, pack, price, std::nullopt, {}, 0); }
};

TEST_F(ProviderSendersTest, MobileHitsByKindOfEvent) {
    gamobile::DeviceGAMobileSender sender(conf, &hub);
    auto& ga = *sender.extension();
    struct Case {
        const char* name;
        Value payload;
        const char* result;
        std::vector<std::string> hits;
    };
    // The same purchase payload appears twice with different results: "Success" gives an item and
    // a transaction, "FailTechnical" falls back to one plain event. The last payload has no mobile
    // record at all.
    const Case cases[] = {
        {"a page view is a screen view", toMobile.pageView("TitleScreen", std::nullopt, 0, {}, 0), nullptr, {"screenView"}},
        {"a gameplay is an event", toMobile.beginGamePlay("g", "1", false, std::nullopt, std::nullopt, {}, 0), nullptr, {"event"}},
        {"a purchase is an item and a transaction", purchasePayload(toMobile), "Success", {"item", "transaction"}},
        {"a failed purchase is an event only", purchasePayload(toMobile), "FailTechnical", {"event"}},
        {"no record, no hit", Value::map({{"PageName", "x"}}), nullptr, {}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ga.clearHits();
        rig.clearEvents();
        // Stays empty unless the sender answers. A message without a record must produce no hit
        // and no answer either.
        std::string answered;
        sender.send(message("m" + std::to_string(n++), c.payload, c.result), [&](const std::string& r) { answered = r; });
        std::vector<std::string> kinds;
        for (const auto& h : ga.hits()) kinds.push_back(h["kind"].str());
        EXPECT_EQ(kinds, c.hits);
        EXPECT_EQ(answered, c.hits.empty() ? "" : "complete");
        // Each hit is also reported as an event of the rig, which is why both lists are cleared at
        // the start of a round.
        EXPECT_EQ(rig.events("analytics.hit").size(), c.hits.size());
    }
    // One pack bought: quantity 1 and the revenue its price, in its currency.
    ga.clearHits();
    sender.send(message("p", purchasePayload(toMobile), "Success"));
    ASSERT_EQ(ga.hits().size(), 2u);
    // The item hit comes before its transaction, and the shared transactionId ties the two
    // together.
    const Value& item = ga.hits()[0];
    const Value& tx = ga.hits()[1];
    EXPECT_EQ(item["price"], Value(0.99));
    EXPECT_EQ(item["quantity"].asInt(), 1);
    EXPECT_EQ(item["sku"].str(), "zintaro_coinpack_01");
    EXPECT_EQ(item["currency"].str(), "USD");
    EXPECT_EQ(tx["revenue"], Value(0.99));
    EXPECT_EQ(tx["transactionId"].str(), item["transactionId"].str());
    EXPECT_EQ(tx["affiliation"].str(), "");
}

TEST_F(ProviderSendersTest, MobileEventFieldsImportanceAndBatches) {
    gamobile::DeviceGAMobileSender sender(conf, &hub);
    auto& ga = *sender.extension();
    sender.send(message("a", toMobile.adImpression("App", "Fullscreen", "OptIn", {}, 0)));
    ASSERT_EQ(ga.hits().size(), 1u);
    EXPECT_EQ(ga.hits()[0]["category"].str(), "ad");
    EXPECT_EQ(ga.hits()[0]["action"].str(), "impression. adProvider=App");
    EXPECT_EQ(ga.hits()[0]["label"].str(), "Fullscreen");
    EXPECT_EQ(ga.hits()[0]["value"], Value(0.0));
    // An importance at the minimum to skip is not passed on.
    conf->setGamMinEventImportanceToSkip(3);
    ga.clearHits();
    // An activity has importance 2 by default, which is below the minimum of 3, so it passes. The
    // next one is sent with exactly 3 and is skipped, leaving the count at 1. The sender was made
    // before the minimum changed, so it reads it when sending.
    sender.send(message("b", toMobile.activity({})));
    EXPECT_EQ(ga.hits().size(), 1u);
    sender.send(message("c", toMobile.activity({}, 3)));
    EXPECT_EQ(ga.hits().size(), 1u);
    // A batch goes from its last message to its first, then answers once.
    ga.clearHits();
    auto batch = std::make_shared<sdk::EventMessageBatch>();
    // The middle message has no record and adds no hit, yet it must not stop the batch: C goes
    // first, then A.
    batch->eventMessages = std::vector<sdk::EventMessagePtr>{
        message("1", toMobile.pageView("A", std::nullopt, 0, {}, 0)), message("2", Value::map({{"x", 1}})),
        message("3", toMobile.pageView("C", std::nullopt, 0, {}, 0))};
    int answers = 0;
    sender.sendBatch(batch, [&](const std::string& r) { answers += r == "complete"; });
    ASSERT_EQ(ga.hits().size(), 2u);
    EXPECT_EQ(ga.hits()[0]["screenName"].str(), "C");
    EXPECT_EQ(ga.hits()[1]["screenName"].str(), "A");
    EXPECT_EQ(answers, 1);
    // A batch whose message list was never set is refused with an exception, as is a message
    // without an event name.
    EXPECT_THROW(sender.sendBatch(std::make_shared<sdk::EventMessageBatch>()), sdk::impl::exceptions::EventCorruptedException);
    auto nameless = message("n", toMobile.beginSession({}, 0));
    nameless->eventName.reset();
    EXPECT_THROW(sender.send(nameless), sdk::impl::exceptions::EventCorruptedException);
    bool pinged = false;
    sender.sendPing([&](const std::string&) { pinged = true; });
    // A ping is accepted, but its callback is not called during the call.
    EXPECT_FALSE(pinged);
}

TEST_F(ProviderSendersTest, AFailingOrMissingExtension) {
    hub.script().set("gaMobile", "screenView", "fail:quota");
    gamobile::DeviceGAMobileSender sender(conf, &hub);
    try {
        // The scripted failure must leave send() as an exception carrying the text after "fail:",
        // here "quota". The line below is reached only if nothing was thrown.
        sender.send(message("a", toMobile.pageView("T", std::nullopt, 0, {}, 0)));
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "quota");
    }
    platform::native::Standins none{"", &rig.loop()};
    // With the extension reported as unsupported, the sender holds a null extension, and sending
    // becomes a silent no-op instead of an error.
    none.script().set("gaMobile", "supported", "fail:none");
    gamobile::DeviceGAMobileSender without(conf, &none);
    EXPECT_EQ(without.extension(), nullptr);
    EXPECT_NO_THROW(without.send(message("b", toMobile.pageView("T", std::nullopt, 0, {}, 0))));
    // The property id is a setting: no log line shows it.
    for (const auto& e : rig.log().entries()) EXPECT_EQ(e.text.find("UA-12345678-9"), std::string::npos) << e.text;
}

TEST_F(ProviderSendersTest, TapjoyCallsAndItsKeyStaysUnlogged) {
    tapjoy::DeviceTapjoySender sender(conf, &hub);
    auto& tj = *sender.extension();
    // Making the sender is enough to start the extension; no message has been sent yet.
    EXPECT_TRUE(tj.started());
    sender.send(message("p", purchasePayload(toTapjoy), "Success"));
    // A successful purchase makes two calls, the purchase itself and then an event. The sender
    // labels that event's parameters, so the record's "0.99" arrives as "price=0.99".
    ASSERT_EQ(tj.calls().size(), 2u);
    EXPECT_EQ(tj.calls()[0]["kind"].str(), "purchase");
    EXPECT_EQ(tj.calls()[0]["price"], Value(0.99));
    EXPECT_EQ(tj.calls()[0]["currency"].str(), "USD");
    EXPECT_EQ(tj.calls()[0]["campaign"].str(), "mainCampaign");
    EXPECT_EQ(tj.calls()[1]["parameter1"].str(), "price=0.99");
    EXPECT_EQ(tj.calls()[1]["parameter2"].str(), "currency=USD");
    EXPECT_EQ(tj.calls()[1]["category"].str(), "purchase");
    tj.clearCalls();
    // The failed purchase keeps the event and drops the purchase call, so no revenue is counted.
    sender.send(message("f", purchasePayload(toTapjoy), "FailTechnical"));
    ASSERT_EQ(tj.calls().size(), 1u);
    EXPECT_EQ(tj.calls()[0]["kind"].str(), "event");
    tj.clearCalls();
    sender.send(message("g", toTapjoy.pauseGamePlay("g", "2", 250, {}, 0)));
    ASSERT_EQ(tj.calls().size(), 1u);
    // Outside purchases the parameter passes through without a label: the score 250 arrives as
    // "250".
    EXPECT_EQ(tj.calls()[0]["parameter2"].str(), "250");
    for (const auto& e : rig.log().entries()) EXPECT_EQ(e.text.find("secret-sdk-key"), std::string::npos) << e.text;
    // The hub's own call list is searched too, since starting the extension needs the key and
    // could have recorded it there.
    for (const auto& call : hub.calls()) EXPECT_EQ(call.find("secret-sdk-key"), std::string::npos) << call;
}

}  // namespace
