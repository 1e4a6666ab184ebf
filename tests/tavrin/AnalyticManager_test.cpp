/*
 * Checks what the analytics facade puts into the SDK's queue: common parameters, provider records,
 * page steps and counters, and also start-up errors and the factory's choice of sender. Tests call
 * the manager through its interface, then read the queued messages back by index. start() has to
 * come first, as it initializes the SDK and notes how many messages were there before the test's
 * own calls. The SDK is global, so each fixture test resets it at the end.
 */
#include <gtest/gtest.h>

#include "platform/native/Standins.h"
#include "support/AnalyticsRig.h"
#include "tavrin/AnalyticManager.h"
#include "tavrin/analytics/AnalyticConfiguration.h"
#include "tavrin/analytics/DeviceMultipleProvidersSender.h"
#include "tavrin/analytics/sdk/Events.h"
#include "tavrin/analytics/sdk/impl/exceptions/AnalyticsException.h"
#include "tavrin/analytics/sdk/impl/logging/DebugEventLogger.h"
#include "tavrin/factories/TrackingFactory.h"

using namespace tavrin::analytics;
using platform::data::Value;
using tavrin::analytics::sdk::Events;
namespace model = tavrin::analytics::sdk::impl::model;
using Settings = tavrin::analytics::sdk::Settings;

namespace {

// Each flag turns one provider on and supplies its info object; a provider that is off gets null.
// The defaults leave the web and tj providers off.
std::shared_ptr<AnalyticConfiguration> configuration(bool mobile, bool web = false, bool tj = false,
                                                     const sdk::ValidationOptions* validation = nullptr) {
    auto session = std::make_shared<const sdk::SessionInfo>("1.14.1", "app", "host", std::string("s"));
    auto settings = Settings::Default();
    // Keeps events in memory, so that nothing stored by one test turns up in another.
    settings->setUsePersistentStorage(false);
    auto ta = std::make_shared<const TAInfo>(session, "http://127.0.0.1:9/", validation, settings, Value(),
                                             model::InputState::Mouse());
    return std::make_shared<AnalyticConfiguration>(web, web ? std::make_shared<const GAInfo>("zintaro.test", "UA-1-1") : nullptr,
                                                   tj, tj ? std::make_shared<const TapjoyInfo>("key", Value()) : nullptr, false,
                                                   ta, mobile, mobile ? std::make_shared<const GAMInfo>("UA-10000000-1") : nullptr);
}

// Member order matters: the hub is built on the rig's loop, so the rig is declared first and
// destroyed last.
class AnalyticManagerTest : public ::testing::Test {
protected:
    testsupport::AnalyticsRig rig;
    platform::native::Standins hub{"", &rig.loop()};
    tavrin::AnalyticManager real;
    // As the game holds it.
    core::analytic::IAnalyticManager& manager = real;

    void SetUp() override { platform::native::Standins::install(&hub); }
    void TearDown() override {
        // Without the reset the next test's initialize() would throw, because the SDK starts only
        // once per process.
        Events::reset();
        platform::native::Standins::install(nullptr);
    }
    void start(std::shared_ptr<AnalyticConfiguration> conf) {
        manager.initialize(std::move(conf));
        rig.advance(100);  // the start-up's own event
        // Messages already queued are skipped, so payload(0) is the first one made by the test
        // itself.
        _skip = Events::track().importantQueue()->count();
    }
    // The payload of the n-th message the game's calls made.
    Value payload(int n) {
        // Gives the SDK time to queue what was just called. Reading leaves the message in place,
        // so the same index can be asked for again.
        rig.advance(100);
        return Events::track().importantQueue()->take(_skip + n)->payload;
    }
    // Number of messages since start(), which is also the index the next one will get.
    int made() {
        rig.advance(100);
        return Events::track().importantQueue()->count() - _skip;
    }

private:
    int _skip = 0;
};

TEST_F(AnalyticManagerTest, PayloadsThroughTheFacade) {
    start(configuration(false));
    // An absent payload, with no common parameter and no converter, reaches the SDK as an object.
    manager.beginSession();
    Value p = payload(0);
    EXPECT_TRUE(p.isMap());
    // No provider is on, so no provider record may appear.
    for (const char* k : {"gaEvent", "gamEvent", "tjEvent"}) EXPECT_FALSE(p.has(k)) << k;
    // Common parameters replace the caller's; of two with one key the later stands.
    auto common = std::make_shared<std::vector<KeyValuePair>>(
        std::vector<KeyValuePair>{KeyValuePair("Channel", "a"), KeyValuePair("Channel", "b"), KeyValuePair("Page", "common")});
    manager.setCommonParams(common);
    // Page is in both lists and the common value wins; Own is only in the caller's and stays.
    manager.pageView("Shop", std::nullopt, 2, Value::map({{"Page", "mine"}, {"Own", 1}}));
    p = payload(1);
    EXPECT_EQ(p["Channel"].str(), "b");
    EXPECT_EQ(p["Page"].str(), "common");
    EXPECT_EQ(p["Own"], Value(1));
    // The caller's list itself is kept.
    common->emplace_back("Late", "yes");
    // The manager holds the same list, not a copy, so a pair added after setCommonParams() still
    // reaches the next message.
    manager.ping();
    p = payload(2);
    EXPECT_EQ(p["Late"].str(), "yes");
}

TEST_F(AnalyticManagerTest, StepsCountersAndTheCallsThatConvertNothing) {
    start(configuration(true));
    // A step of -1 asks for the next number of that page name: Ad gets 0, then 1, and the explicit
    // 0 for Own in between does not disturb it.
    manager.pageView("Ad", std::nullopt, -1);
    manager.pageView("Own", std::nullopt, 0);
    manager.pageView("Ad", std::nullopt, -1);
    EXPECT_EQ(payload(0)["Step"], Value(0));
    EXPECT_EQ(payload(1)["Step"], Value(0));
    EXPECT_EQ(payload(2)["Step"], Value(1));
    // With only the mobile provider on, a converted payload holds its record alone.
    EXPECT_TRUE(payload(0).has("gamEvent"));
    EXPECT_TRUE(payload(0).has("isPageView"));
    EXPECT_FALSE(payload(0).has("gaEvent"));
    EXPECT_FALSE(payload(0).has("tjEvent"));
    // ping gets common parameters but no converter; activity queues nothing.
    manager.setCommonParams(std::make_shared<std::vector<KeyValuePair>>(std::vector<KeyValuePair>{KeyValuePair("C", "1")}));
    manager.ping();
    EXPECT_EQ(payload(3)["C"].str(), "1");
    EXPECT_FALSE(payload(3).has("gamEvent"));
    // Four messages so far, with indexes 0 to 3, so this is 4.
    const int before = made();
    manager.activity(0);
    EXPECT_EQ(made(), before);
    // increaseCounter reaches the SDK as (gameplay, name, value).
    manager.beginGamePlay("g-1", "3", false, std::string("Score"));
    manager.increaseCounter("PowerupsUsed", 1, std::string("g-1"));
    // Called without a value or gameplay id, it still adds 1 to the running gameplay, for a total
    // of 2.
    manager.increaseCounter("PowerupsUsed");
    manager.pauseGamePlay("g-1", "3", 10);
    // beginGamePlay took index 4 and pauseGamePlay 5. The counter calls queue nothing themselves;
    // their sum travels with the pause.
    EXPECT_EQ(payload(before + 1)["PowerupsUsed"], Value(2));
}

TEST_F(AnalyticManagerTest, EveryProviderOnWritesEveryRecord) {
    // The counterpart of the mobile-only case: one purchase has to carry the records of all three
    // providers side by side.
    start(configuration(true, true, true));
    auto item = std::make_shared<model::ItemInfo>("k", "coins", "coins", 100);
    auto price = std::make_shared<model::PriceInfo>(0.99, 100);
    auto tx = std::make_shared<model::TransactionInfo>("k", "Qovarra", &model::TransactionResult::Success());
    manager.purchase(tx, item, price);
    Value p = payload(0);
    for (const char* k : {"gaEvent", "tjEvent", "gamEvent", "isPurchase"}) EXPECT_TRUE(p.has(k)) << k;
    EXPECT_EQ(p["TransactionResult"].str(), "Success");
}

TEST_F(AnalyticManagerTest, TheSdkStartsOnce) {
    start(configuration(false));
    // A new manager does not help, because the started state belongs to the SDK and not to the
    // manager.
    tavrin::AnalyticManager second;
    try {
        second.initialize(configuration(false));
        // Reached only when initialize() did not throw.
        ADD_FAILURE();
    } catch (const sdk::impl::exceptions::AnalyticsException& e) {
        EXPECT_STREQ(e.what(), "Analytics is already initialized.");
    }
    // The SDK is already running here, so this also shows that a null configuration is rejected
    // before that state is looked at.
    EXPECT_THROW(tavrin::AnalyticManager().initialize(nullptr), std::invalid_argument);
}

// Works without the fixture and without starting the SDK, so it installs and removes the hub by
// itself.
TEST(TrackingFactorySender, TheDebugLoggerWrapsTheSenderOnlyInDebugMode) {
    testsupport::AnalyticsRig rig;
    platform::native::Standins hub{"", &rig.loop()};
    platform::native::Standins::install(&hub);
    auto session = std::make_shared<const sdk::SessionInfo>("1", "a", "h", std::string("s"));
    for (const auto* v : {&sdk::ValidationOptions::Silent(), &sdk::ValidationOptions::RaiseErrors()}) {
        tavrin::factories::TrackingFactory factory(configuration(true, false, false, v), session);
        auto sender = factory.createEventSender();
        // The options are compared by address, which relies on RaiseErrors() returning the same
        // object each time.
        const bool debug = v == &sdk::ValidationOptions::RaiseErrors();
        auto* logger = dynamic_cast<sdk::impl::logging::DebugEventLogger*>(sender.get());
        EXPECT_EQ(logger != nullptr, debug);
        // In debug mode the real sender sits inside the logger and has to be unwrapped first.
        auto* multi = dynamic_cast<DeviceMultipleProvidersSender*>(debug ? logger->inner().get() : sender.get());
        ASSERT_NE(multi, nullptr);
        // Only the mobile provider is on, so there is a gam sender and no tj sender.
        EXPECT_NE(multi->gamSender(), nullptr);
        EXPECT_EQ(multi->tjSender(), nullptr);
        // The factory keeps its sender: a second call returns the same object, not a new one.
        EXPECT_EQ(factory.createEventSender(), sender);
    }
    platform::native::Standins::install(nullptr);
}

}  // namespace
