// The analytics module as start-up uses it: whatever its flag says it offers
// the manager that accepts every call, and hands it the configuration.
#include <gtest/gtest.h>

#include "core/analytic/AnalyticModule.h"
#include "core/app/ApplicationContext.h"
#include "platform/log/Log.h"
#include "tavrin/FakeAnalyticManager.h"
#include "tavrin/analytics/AnalyticConfiguration.h"

using core::analytic::AnalyticModule;
using core::analytic::IAnalyticManager;
using platform::data::Value;

TEST(AnalyticModule, FlagIsTrueOnlyForTheFlagTrueAndTheManagerAcceptsEveryCall) {
    struct Row {
        const char* what;
        Value flag;
        bool fake;
    };
    const Row rows[] = {{"absent", Value(), false}, {"true", true, true}, {"false", false, false},
                        {"text true", "true", false}, {"number 1", 1, false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        platform::log::Capture log;
        core::app::ApplicationContext context;
        auto module = std::make_shared<AnalyticModule>();
        context.addModule(module);
        platform::data::Dict params;
        if (!r.flag.isNull()) params.set(AnalyticModule::PARAM_USE_FAKE_IMPLEMENTATION, r.flag);
        context.initialize(params);
        EXPECT_EQ(module->useFakeImplementation(), r.fake);
        EXPECT_TRUE(log.contains(std::string("--- use fake analytics =") + (r.fake ? "true" : "false")));
        IAnalyticManager* manager = context.getRealization<IAnalyticManager>();
        ASSERT_NE(manager, nullptr);
        EXPECT_NE(dynamic_cast<tavrin::FakeAnalyticManager*>(manager), nullptr);
        // No user id is written back without a delivering manager.
        EXPECT_FALSE(params.has(AnalyticModule::TAVRIN_ANALYTIC_USER_ID));
        EXPECT_TRUE(module->getRealization("core::analytic::ISomethingElse").isNull());
    }
}

TEST(AnalyticModule, TheManagerReturnsOneCompletedHandleThatNeverDispatches) {
    tavrin::FakeAnalyticManager fake;
    IAnalyticManager& manager = fake;  // as the game holds it
    manager.initialize(nullptr);
    auto a = manager.pageView("TitleScreen", std::nullopt, 0, Value::map({{"Level", "1"}}));
    auto b = manager.beginSession();
    auto c = manager.increaseCounter("PowerupsUsed", 1, std::string("g-1"));
    auto d = manager.endGamePlay("g-1", "0", 1200, tavrin::analytics::sdk::impl::model::EndState::Succeeded());
    EXPECT_EQ(a, b);
    EXPECT_EQ(a, c);
    EXPECT_EQ(a, d);
    EXPECT_EQ(&a->status(), &tavrin::analytics::sdk::impl::model::AsyncStatus::Completed());
    EXPECT_FALSE(a->exception());
    bool heard = false;
    a->addEventListener("complete", [&](platform::events::Event&) { heard = true; });
    a->execute();
    a->cancel();
    EXPECT_FALSE(heard);
}
