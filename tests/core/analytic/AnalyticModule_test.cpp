// The analytics module: the real manager (which starts the tracking SDK) or,
// with the flag true or without a configuration, the one that accepts every
// call and does nothing.
#include <gtest/gtest.h>

#include "core/analytic/AnalyticModule.h"
#include "core/app/ApplicationContext.h"
#include "platform/log/Log.h"
#include "support/AnalyticsRig.h"
#include "tavrin/AnalyticManager.h"
#include "tavrin/FakeAnalyticManager.h"
#include "tavrin/analytics/AnalyticConfiguration.h"
#include "tavrin/analytics/sdk/Events.h"

using core::analytic::AnalyticModule;
using core::analytic::IAnalyticManager;
using platform::data::Value;

namespace {

// Builds a configuration that keeps the test on this machine: the server address is a loopback one
// and persistent storage is off, so no stored state is carried between runs.
std::shared_ptr<tavrin::analytics::AnalyticConfiguration> configuration() {
    auto session = std::make_shared<const tavrin::analytics::sdk::SessionInfo>("1.14.1", "app", "host", std::string("s"));
    auto settings = tavrin::analytics::sdk::Settings::Default();
    settings->setUsePersistentStorage(false);
    auto ta = std::make_shared<const tavrin::analytics::TAInfo>(session, "http://127.0.0.1:9/", nullptr, settings);
    return std::make_shared<tavrin::analytics::AnalyticConfiguration>(false, nullptr, false, nullptr, false, ta, false, nullptr);
}

}  // namespace

// Each row starts a context with the module and looks at which manager it offers. The one that
// does nothing is chosen when the flag is a boolean true or when no configuration is given; the
// text "true" and the number 1 do not count as true.
TEST(AnalyticModule, TheFlagTrueAloneGivesTheManagerThatDoesNothing) {
    struct Row {
        const char* what;
        Value flag;
        bool withConfiguration;
        bool fake;
    };
    const Row rows[] = {{"absent", Value(), true, false},          {"true", true, true, true},
                        {"false", false, true, false},            {"text true", "true", true, false},
                        {"number 1", 1, true, false},             {"no configuration", Value(), false, true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // Rig, context and module are new for each row. The SDK's initialized state is global, and
        // the row "true" expects it unset right after the row "absent" has set it.
        testsupport::AnalyticsRig rig;
        core::app::ApplicationContext context;
        auto module = std::make_shared<AnalyticModule>();
        context.addModule(module);
        platform::data::Dict params;
        if (!r.flag.isNull()) params.set(AnalyticModule::PARAM_USE_FAKE_IMPLEMENTATION, r.flag);
        if (r.withConfiguration) params.set(AnalyticModule::PARAM_CONFIGURATION, Value::shared(configuration()));
        context.initialize(params);
        // The log tells the flag, not the choice: the row "no configuration" logs false and still
        // gets the manager that does nothing.
        EXPECT_TRUE(rig.log().contains(std::string("--- use fake analytics =") +
                                       (r.flag.isTrue() ? "true" : "false")));
        IAnalyticManager* manager = context.getRealization<IAnalyticManager>();
        ASSERT_NE(manager, nullptr);
        EXPECT_EQ(dynamic_cast<tavrin::FakeAnalyticManager*>(manager) != nullptr, r.fake);
        EXPECT_EQ(tavrin::analytics::sdk::Events::isInitialized(), !r.fake);
        // Starting the real manager writes the user id back into the caller's parameters, where
        // the rest of the application can read it. The other manager leaves them untouched.
        if (r.fake) {
            EXPECT_FALSE(params.has(AnalyticModule::TAVRIN_ANALYTIC_USER_ID));
        } else {
            EXPECT_EQ(params.find(AnalyticModule::TAVRIN_ANALYTIC_USER_ID)->str(),
                      tavrin::analytics::sdk::Events::track().environment()->userId());
        }
        // The notice belongs to the missing configuration alone; choosing the idle manager by the
        // flag does not log it.
        EXPECT_EQ(rig.log().contains("no analytics configuration: events are accepted and dropped"), !r.withConfiguration);
        EXPECT_TRUE(module->getRealization("core::analytic::ISomethingElse").isNull());
        // Lookup takes the fully qualified name, so the bare interface name finds nothing.
        EXPECT_TRUE(module->getRealization("IAnalyticManager").isNull());
    }
}

TEST(AnalyticModule, TheManagerThatDoesNothingReturnsOneCompletedHandleThatNeverDispatches) {
    tavrin::FakeAnalyticManager fake;
    IAnalyticManager& manager = fake;  // as the game holds it
    // No configuration is needed here, as nothing is started.
    manager.initialize(nullptr);
    auto a = manager.pageView("TitleScreen", std::nullopt, 0, Value::map({{"Level", "1"}}));
    auto b = manager.beginSession();
    auto c = manager.increaseCounter("PowerupsUsed", 1, std::string("g-1"));
    auto d = manager.endGamePlay("g-1", "0", 1200, tavrin::analytics::sdk::impl::model::EndState::Succeeded());
    EXPECT_EQ(a, b);
    EXPECT_EQ(a, c);
    EXPECT_EQ(a, d);
    // Addresses are compared because Completed() hands out one shared status object.
    EXPECT_EQ(&a->status(), &tavrin::analytics::sdk::impl::model::AsyncStatus::Completed());
    EXPECT_FALSE(a->exception());
    bool heard = false;
    // The handle is complete before anyone can listen, and neither execute nor cancel announces it
    // again. Code that waits for "complete" on it would wait forever, so the status has to be
    // looked at first.
    a->addEventListener("complete", [&](platform::events::Event&) { heard = true; });
    a->execute();
    a->cancel();
    EXPECT_FALSE(heard);
}
