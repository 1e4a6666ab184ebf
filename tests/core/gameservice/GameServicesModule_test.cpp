// The game-services module: the Play Games provider unless the flag is the
// Boolean true, the fake provider's records, and the lookups of other names.
#include <gtest/gtest.h>

#include <cmath>

#include "core/app/ApplicationContext.h"
#include "core/gameservice/FakeManager.h"
#include "core/gameservice/GameServicesModule.h"
#include "core/gameservice/GoogleGamesManager.h"
#include "platform/log/Log.h"

using core::gameservice::FakeManager;
using core::gameservice::GameServicesModule;
using platform::data::Value;

// Runs the module through a whole context for each form of the flag. Only the Boolean true picks
// the fake; the text "true" and the number 1 must not be converted to it.
TEST(GameServicesModule, FakeFlagReadingAndAProviderEitherWay) {
    struct Row {
        const char* what;
        Value flag;
        bool fake;
    };
    const Row rows[] = {{"absent", Value(), false}, {"true", true, true}, {"text true", "true", false}, {"1", 1, false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        core::app::ApplicationContext context;
        auto module = std::make_shared<GameServicesModule>();
        context.addModule(module);
        platform::data::Dict params;
        // The absent row leaves the key out of the parameters altogether, instead of storing a
        // null under it.
        if (!r.flag.isNull()) params.set(GameServicesModule::PARAM_USE_FAKE_IMPLEMENTATION, r.flag);
        context.initialize(params);
        EXPECT_EQ(module->useFakeImplementation(), r.fake);
        auto* provider = context.getRealization<gameservice::IGameServicesProvider>();
        ASSERT_NE(provider, nullptr);
        // The two casts are checked together, so the provider is proved to be one implementation
        // and not the other, rather than merely not fake.
        EXPECT_EQ(dynamic_cast<FakeManager*>(provider) != nullptr, r.fake);
        EXPECT_EQ(dynamic_cast<core::gameservice::GoogleGamesManager*>(provider) != nullptr, !r.fake);
        // An unknown interface name gives a null value while the module is alive; after destroy
        // the known name does so too, so a provider can't be fetched from a destroyed module.
        EXPECT_TRUE(module->getRealization("gameservice::Other").isNull());
        module->destroy();
        EXPECT_TRUE(module->getRealization(GameServicesModule::INTERFACE_GAME_SERVICES).isNull());
    }
}

TEST(GameServicesModule, FakeProviderAnswersAndMakesFreshRecords) {
    FakeManager provider;
    gameservice::IGameServicesProvider& fake = provider;  // as its users hold it
    bool heard = false;
    // Stays silent to the end: authenticate on the fake announces no success, and isAuthenticated
    // remains false, although the reporting calls below still answer true.
    fake.addEventListener("auth_succeeded", [&](platform::events::Event&) { heard = true; });
    fake.initialize(Value());
    fake.authenticate();
    EXPECT_FALSE(fake.isAuthenticated());
    EXPECT_TRUE(fake.showAuth());
    EXPECT_TRUE(fake.reportAchievementProgress("CgkI", 1));
    EXPECT_TRUE(fake.reportAchievement("CgkI", 0.5));
    EXPECT_TRUE(fake.submitScore(500, "board"));
    EXPECT_EQ(fake.getPlayerId().value_or(""), "fakeId");
    auto a = fake.getAchievementByID("");
    auto b = fake.getAchievementByID("");
    ASSERT_TRUE(a && b);
    // Compares pointers: two lookups with the same id build two records, so a change to one can't
    // show up in the other.
    EXPECT_NE(a, b);
    EXPECT_EQ(a->name(), "fakeName");
    EXPECT_EQ(a->description(), "Fake description");
    EXPECT_EQ(a->percent(), 0);
    EXPECT_EQ(a->totalSteps(), 0);
    EXPECT_FALSE(a->completed());
    // The time is NaN, which is unequal even to itself, so an equality check could not pass here.
    EXPECT_TRUE(std::isnan(a->lastUpdated()));
    auto score = fake.getScoreByPlayerID("p1");
    EXPECT_EQ(score->score(), 1000);
    EXPECT_EQ(score->rank(), 1);
    EXPECT_EQ(score->context(), 0u);
    EXPECT_TRUE(score->displayScore().empty());
    EXPECT_EQ(fake.getLeaderboardByID("board")->scoreOrder(), 1);
    // The record carries the id that was asked for, while its other values are fixed.
    EXPECT_EQ(fake.getLeaderboardByID("board")->leaderboardID(), "board");
    EXPECT_FALSE(heard);
}
