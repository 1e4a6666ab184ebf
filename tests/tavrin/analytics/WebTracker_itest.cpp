#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/net/HttpClient.h"
#include "support/AnalyticsRig.h"
#include "support/LoopbackHttpServer.h"
#include "tavrin/analytics/AnalyticConfiguration.h"
#include "tavrin/analytics/ga/GoogleAnalyticEventConverter.h"
#include "tavrin/analytics/ga/GoogleAnalyticEventSender.h"
#include "tavrin/analytics/sdk/impl/HttpTransport.h"
#include "tavrin/analytics/sdk/impl/exceptions/EventCorruptedException.h"

using namespace tavrin::analytics;
using platform::data::Value;
using testsupport::LoopbackHttpServer;

namespace {

class WebTracker : public ::testing::Test {
protected:
    testsupport::AnalyticsRig rig;
    LoopbackHttpServer collector;
    platform::net::HttpClient http{rig.loop()};
    std::shared_ptr<AnalyticConfiguration> conf;
    std::unique_ptr<ga::GoogleAnalyticEventSender> sender;
    ga::GoogleAnalyticEventConverter converter;

    void SetUp() override {
        sdk::impl::HttpTransport::setClient(&http);
        ga::GAQovTracker::setCollectUrl(collector.url("/collect"));
        auto session = std::make_shared<const sdk::SessionInfo>("1", "a", "h", std::string("s"));
        conf = std::make_shared<AnalyticConfiguration>(true, std::make_shared<const GAInfo>("zintaro.test", "UA-99999999-1"),
                                                       false, nullptr, false,
                                                       std::make_shared<const TAInfo>(session, "http://127.0.0.1:9/"), false,
                                                       nullptr);
        sender = std::make_unique<ga::GoogleAnalyticEventSender>(conf);
    }
    void TearDown() override {
        sender.reset();
        sdk::impl::HttpTransport::setClient(nullptr);
        ga::GAQovTracker::setCollectUrl("https://www.google-analytics.com/collect");
    }
    sdk::EventMessagePtr message(const std::string& id, Value payload) {
        auto m = std::make_shared<sdk::EventMessage>();
        m->eventName = "E";
        m->eventId = id;
        m->payload = std::move(payload);
        return m;
    }
    bool waitForHits(size_t n) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (collector.requests().size() < n && std::chrono::steady_clock::now() < limit) {
            rig.loop().runTurn();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return collector.requests().size() >= n;
    }
    static std::string field(const LoopbackHttpServer::Recorded& r, const std::string& name) {
        auto it = r.query.find(name);
        return it == r.query.end() ? "(none)" : it->second;
    }
};

TEST_F(WebTracker, EventHitsCarryTheRecordAndTheProperty) {
    const struct {
        const char* name;
        Value payload;
        const char* category;
        const char* action;
        const char* label;
        const char* value;
    } cases[] = {
        {"no value is 0", converter.beginSession({}, 0), "session", "beginSession", "(none)", "0"},
        {"a value and a label", converter.purchase(nullptr, std::make_shared<sdk::impl::model::ItemInfo>("k", "coins", "coins", 100),
                                                   std::make_shared<sdk::impl::model::PriceInfo>(0.99, 100), std::nullopt, {}, 0),
         "purchase", "item=coins", "quantity", "100"},
    };
    size_t n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string answered;
        sender->send(message("m" + std::to_string(n), c.payload), [&](const std::string& r) { answered = r; });
        EXPECT_EQ(answered, "complete");
        ASSERT_TRUE(waitForHits(++n));
        const auto r = collector.requests().back();
        EXPECT_EQ(r.method, "GET");
        EXPECT_EQ(r.path, "/collect");
        EXPECT_EQ(field(r, "v"), "1");
        EXPECT_EQ(field(r, "tid"), "UA-99999999-1");
        EXPECT_EQ(field(r, "t"), "event");
        EXPECT_EQ(field(r, "dh"), "zintaro.test");
        EXPECT_EQ(field(r, "cid").size(), 36u);
        EXPECT_EQ(field(r, "ec"), c.category);
        EXPECT_EQ(field(r, "ea"), c.action);
        EXPECT_EQ(field(r, "el"), c.label);
        EXPECT_EQ(field(r, "ev"), c.value);
    }
}

TEST_F(WebTracker, ImportanceBatchesAndBadInput) {
    conf->setGaMinEventImportanceToSkip(1000);
    int answers = 0;
    sender->send(message("a", converter.activity({}, 999)), [&](const std::string&) { ++answers; });
    sender->send(message("b", converter.activity({}, 1000)), [&](const std::string&) { ++answers; });
    EXPECT_EQ(answers, 1);
    // No record: nothing tracked, no answer, no error.
    sender->send(message("c", Value()), [&](const std::string&) { ++answers; });
    EXPECT_EQ(answers, 1);
    rig.clearEvents();
    auto batch = std::make_shared<sdk::EventMessageBatch>();
    batch->eventMessages = std::vector<sdk::EventMessagePtr>{message("A", converter.pageView("A", std::nullopt, 0, {}, 0)),
                                                             message("B", converter.pageView("B", std::nullopt, 0, {}, 0)),
                                                             message("C", converter.pageView("C", std::nullopt, 0, {}, 0))};
    sender->sendBatch(batch, [&](const std::string&) { ++answers; });
    EXPECT_EQ(answers, 2);
    std::vector<std::string> order;
    for (const auto& e : rig.events("analytics.hit")) order.push_back(e["id"].str());
    EXPECT_EQ(order, (std::vector<std::string>{"C", "B", "A"}));
    batch->eventMessages = std::vector<sdk::EventMessagePtr>{message("D", Value())};
    sender->sendBatch(batch, [&](const std::string&) { ++answers; });
    EXPECT_EQ(answers, 3);
    EXPECT_THROW(sender->sendBatch(std::make_shared<sdk::EventMessageBatch>()), sdk::impl::exceptions::EventCorruptedException);
    auto nameless = message("n", Value());
    nameless->eventName.reset();
    EXPECT_THROW(sender->send(nameless), sdk::impl::exceptions::EventCorruptedException);
    bool pinged = false;
    sender->sendPing([&](const std::string&) { pinged = true; });
    EXPECT_FALSE(pinged);
    EXPECT_TRUE(waitForHits(4));
}

TEST_F(WebTracker, APageViewListensToItsHitOnce) {
    auto& tracker = sender->tracker();
    EXPECT_TRUE(tracker.isReady());
    tracker.trackPageview("/title");
    tracker.trackPageview("/levels");
    EXPECT_TRUE(tracker.request().hasEventListener("complete"));
    ASSERT_TRUE(waitForHits(2));
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (tracker.request().inFlight() > 0 && std::chrono::steady_clock::now() < limit) {
        rig.loop().runTurn();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(tracker.request().hasEventListener("complete"));
    EXPECT_FALSE(tracker.request().hasEventListener("ioError"));
    EXPECT_EQ(field(collector.requests()[0], "t"), "pageview");
    EXPECT_TRUE(rig.log().contains("QovGIFRequest sended :: {\"t\":\"pageview\",\"status\":200}"));
}

}  // namespace
