// The whole analytics stack over loopback HTTP: the game's calls through the
// facade, the tracking SDK with its queue on disk, the multi-provider sender,
// the mobile analytics stand-in, and a scripted telemetry collector that
// fails in every way a server or a network can. Whatever fails, every event
// reaches the collector in a request it answered with 2xx exactly once, and
// the mobile provider gets each exactly once.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <set>
#include <thread>

#include "platform/native/GoogleAnalyticsMobile.h"
#include "platform/native/Standins.h"
#include "platform/net/HttpClient.h"
#include "support/AnalyticsRig.h"
#include "support/LoopbackHttpServer.h"
#include "tavrin/AnalyticManager.h"
#include "tavrin/analytics/AnalyticConfiguration.h"
#include "tavrin/analytics/sdk/Events.h"
#include "tavrin/analytics/sdk/impl/HttpTransport.h"

using namespace tavrin::analytics;
using platform::data::Value;
using testsupport::LoopbackHttpServer;
namespace fs = std::filesystem;

namespace {

class TelemetryCollector : public ::testing::Test {
protected:
    testsupport::AnalyticsRig rig;
    LoopbackHttpServer collector;
    platform::net::HttpClient http{rig.loop()};
    platform::native::Standins hub{"", &rig.loop()};
    std::unique_ptr<tavrin::AnalyticManager> manager;

    void SetUp() override {
        sdk::impl::HttpTransport::setClient(&http);
        sdk::impl::HttpTransport::setTimeoutMs(300);
        platform::native::Standins::install(&hub);
    }
    void TearDown() override {
        sdk::Events::reset();
        manager.reset();
        platform::native::Standins::install(nullptr);
        sdk::impl::HttpTransport::setClient(nullptr);
        sdk::impl::HttpTransport::setTimeoutMs(sdk::impl::HttpTransport::DEFAULT_TIMEOUT_MS);
    }

    // A start of the game's analytics, as the app configures it.
    void start() {
        auto session = std::make_shared<const sdk::SessionInfo>("1.14.1", "app-guid", "host-guid", std::string("session"));
        auto settings = Settings::Default();
        settings->setUsePersistentStorage(true);
        auto ta = std::make_shared<const TAInfo>(session, collector.url("/"), &sdk::ValidationOptions::Silent(), settings,
                                                 Value(), sdk::impl::model::InputState::Mouse());
        auto conf = std::make_shared<AnalyticConfiguration>(false, nullptr, false, nullptr, false, ta, true,
                                                            std::make_shared<const GAMInfo>("UA-10000000-1"));
        manager = std::make_unique<tavrin::AnalyticManager>();
        manager->initialize(conf);
    }
    // A restart: the SDK goes, a new one starts over the same data folder.
    void restart() {
        sdk::Events::reset();
        manager.reset();
        start();
    }
    core::analytic::IAnalyticManager& game() { return *manager; }
    using Settings = sdk::Settings;

    // SDK time moves 100 ms a step while real time passes for the transfers.
    void pump(int64_t sdkMs) {
        for (int64_t done = 0; done < sdkMs; done += 100) {
            rig.clock().advance(100);
            rig.loop().runTurn();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // Runs until every queued event is delivered and nothing is in flight.
    bool settled(int64_t maxSdkMs = 400000) {
        auto& worker = sdk::Events::track().queueWorker();
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        for (int64_t t = 0; t < maxSdkMs && std::chrono::steady_clock::now() < limit; t += 100) {
            pump(100);
            if (rig.events("analytics.queued").size() > 0 && storedEvents().empty() && !worker.isWaiting() &&
                worker.resendsPending() == 0 && worker.resendsInFlight() == 0 && sdk::Events::track().importantQueue()->count() == 0 &&
                http.active() == 0)
                return true;
        }
        return false;
    }

    std::vector<std::string> storedEvents() const {
        std::vector<std::string> out;
        for (const auto& f : rig.storedFiles())
            if (f != "UserId.txt" && f != "DeviceId.txt") out.push_back(f);
        return out;
    }
    std::multiset<std::string> queuedIds() const {
        std::multiset<std::string> ids;
        for (const auto& e : rig.events("analytics.queued")) ids.insert(e["id"].str());
        return ids;
    }
    // The event ids in the requests the collector answered with 2xx.
    std::multiset<std::string> deliveredIds() const {
        std::multiset<std::string> ids;
        for (const auto& r : collector.requests()) {
            if (r.status < 200 || r.status >= 300 || r.method != "POST") continue;
            const Value body = Value::parse(r.body);
            if (r.path == "/api/event/track") ids.insert(body["eventId"].str());
            for (const auto& m : body["eventMessages"].asList()) ids.insert(m["eventId"].str());
        }
        return ids;
    }
    std::multiset<std::string> mobileHitIds() const {
        std::multiset<std::string> ids;
        for (const auto& e : rig.events("analytics.hit"))
            if (e["provider"].str() == "gaMobile") ids.insert(e["id"].str());
        return ids;
    }
    // The game's own events: those the SDK's components send pass no converter
    // and so reach no provider.
    std::set<std::string> gameEventIds() const {
        std::set<std::string> ids;
        for (const auto& e : rig.events("analytics.queued"))
            if (e["event"].str() != "EnvironmentChanged") ids.insert(e["id"].str());
        return ids;
    }
    void expectEachDeliveredOnce() {
        const auto queued = queuedIds();
        const auto delivered = deliveredIds();
        const auto hits = mobileHitIds();
        const auto game = gameEventIds();
        EXPECT_FALSE(game.empty());
        for (const auto& id : queued) {
            EXPECT_EQ(delivered.count(id), 1u) << id << (delivered.count(id) ? " went twice" : " was lost");
            EXPECT_EQ(hits.count(id), game.count(id)) << id << " reached the mobile provider " << hits.count(id) << " times";
        }
        EXPECT_EQ(delivered.size(), queued.size());
        EXPECT_EQ(hits.size(), game.size());
    }
    void play(int pages) {
        for (int i = 0; i < pages; ++i) game().pageView("Page" + std::to_string(i), std::nullopt, i);
    }
};

TEST_F(TelemetryCollector, EveryFaultStillDeliversEachEventOnce) {
    const char* faults[] = {"200",       "204",  "400",    "403",     "404",     "500", "503",
                            "delay:100", "hang", "hangup", "garbage", "stopped"};
    for (const char* fault : faults) {
        SCOPED_TRACE(fault);
        sdk::Events::reset();
        manager.reset();
        rig.clearEvents();
        collector.clearRequests();
        for (const auto& f : storedEvents()) fs::remove(rig.eventsFolder() / f);
        if (std::string(fault) == "stopped")
            collector.stop();
        else
            collector.script("/api/event/batch", {fault});
        start();
        play(4);
        pump(1500);  // the first send, and its fault
        if (!collector.running()) {
            EXPECT_TRUE(deliveredIds().empty());
            collector.restart();
        }
        ASSERT_TRUE(settled()) << "left on disk: " << storedEvents().size();
        expectEachDeliveredOnce();
        EXPECT_TRUE(rig.events("analytics.dropped").empty());
        // Every request was JSON.
        for (const auto& r : collector.requests()) {
            if (r.method == "POST" && !r.contentType.empty()) {
                EXPECT_EQ(r.contentType, "application/json");
            }
        }
    }
}

TEST_F(TelemetryCollector, EventsLeftAtQuitGoInTheNextRunOnce) {
    collector.stop();
    start();
    play(3);
    pump(1500);
    sdk::Events::flushAtQuit(300);
    const auto first = queuedIds();
    EXPECT_EQ(storedEvents().size(), first.size());
    EXPECT_TRUE(mobileHitIds().empty()) << "no provider hears of an event the server has not taken";

    collector.restart();
    restart();
    play(2);
    ASSERT_TRUE(settled());
    expectEachDeliveredOnce();
    for (const auto& id : first) EXPECT_EQ(deliveredIds().count(id), 1u) << id;
}

TEST_F(TelemetryCollector, AProviderThatFailsHoldsNoDelivery) {
    hub.script().set("gaMobile", "screenView", "fail:quota exceeded");
    start();
    play(3);
    ASSERT_TRUE(settled());
    const auto queued = queuedIds();
    const auto delivered = deliveredIds();
    for (const auto& id : queued) EXPECT_EQ(delivered.count(id), 1u) << id;
    EXPECT_TRUE(rig.log().contains("--- Multiple sender: Google Analytics mobile refused a batch of"));
}

TEST_F(TelemetryCollector, AServerRefusalOfOneEventDropsThatEventOnly) {
    collector.script("/api/event/batch", {"400"});
    collector.script("/api/event/track", {"200", "403"});
    start();
    play(1);  // with the start-up's event: a batch of two, refused, then each alone
    ASSERT_TRUE(settled());
    const auto dropped = rig.events("analytics.dropped");
    ASSERT_EQ(dropped.size(), 1u);
    EXPECT_EQ(dropped[0]["reason"].str(), "declined");
    EXPECT_EQ(deliveredIds().size(), 1u);
    EXPECT_EQ(mobileHitIds().size(), deliveredIds().count(*gameEventIds().begin()));
    EXPECT_TRUE(storedEvents().empty());
}

}  // namespace
