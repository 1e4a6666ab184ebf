// The preloader's actions: the page-data action against a scripted hosting
// page (and without one), and the sound action's failures.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/app/ApplicationConfigurator.h"
#include "core/app/ApplicationContext.h"
#include "core/app/preloader/ApplicationPreloaderActionEvent.h"
#include "core/app/preloader/actions/LoadSaldorDataAction.h"
#include "core/app/preloader/actions/SoundManagerInitializationAction.h"
#include "core/saldor/CommunicationManager.h"
#include "core/saldor/requests/LoadDataRequest.h"
#include "platform/log/Log.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/LoopQueue.h"
#include "support/FakePageBridge.h"

using core::app::preloader::ApplicationPreloaderActionEvent;
using core::app::preloader::actions::LoadSaldorDataAction;
using core::app::preloader::actions::SoundManagerInitializationAction;
using core::saldor::CommunicationManager;
using testsupport::FakePageBridge;

namespace {

// Each test calls prepare() once and then drives the action by hand. Answers come from direct
// calls on the fake page, so no test has to turn the loop.
class PageDataAction : public ::testing::Test {
protected:
    void SetUp() override { platform::runtime::LoopQueue::setMain(&loop); }
    void TearDown() override {
        // The order matters: the action goes first, then the manager is destroyed while a main
        // loop is still set. The loop is unset last because it is a member and dies with the
        // fixture. The manager is null if a test never called prepare().
        action.reset();
        if (manager) manager->destroy();
        manager.reset();
        platform::runtime::LoopQueue::setMain(nullptr);
    }

    // The manager of a page with these page events (none: no page at all),
    // offered through the context; the action's outcomes are recorded with
    // the number of requests still pending at that moment.
    void prepare(FakePageBridge* page, const std::string& pageEvents) {
        // The page gets its event list before the manager is built, so that initialize() already
        // finds it.
        if (page) page->speakProtocol("events=" + pageEvents);
        manager = std::make_unique<CommunicationManager>(2000, "", platform::data::Value(), nullptr);
        manager->initialize();
        // Forgets what initialize() sent, so that posted() later shows the action's own traffic
        // alone.
        if (page) page->clearCalls();
        // The provider is handed a raw pointer. The fixture keeps ownership, so the manager has to
        // live until the action is gone.
        provider.addRealization<core::saldor::ICommunicationManager>(manager.get());
        context.setRealizationProvider(&provider);
        action = std::make_shared<LoadSaldorDataAction>();
        for (auto type : {ApplicationPreloaderActionEvent::EVENT_ACTION_COMPLETED, ApplicationPreloaderActionEvent::EVENT_ACTION_FAILED})
            action->addEventListener(type, [this](platform::events::Event& e) {
                // The count is read while the event is being raised, not after execute() returns.
                // An entry ending in "@1" therefore means that one request was still listed at
                // that moment.
                outcomes.push_back(e.type() + "@" + std::to_string(manager->requests().size()));
            });
    }

    platform::runtime::ManualClock clock;
    // Holds the address of the clock, so the clock must be declared above it.
    platform::runtime::LoopQueue loop{&clock};
    core::app::ApplicationConfigurator provider;
    core::app::ApplicationContext context;
    std::unique_ptr<CommunicationManager> manager;
    std::shared_ptr<LoadSaldorDataAction> action;
    std::vector<std::string> outcomes;
};

const std::string DONE = std::string(ApplicationPreloaderActionEvent::EVENT_ACTION_COMPLETED);

}  // namespace

TEST_F(PageDataAction, WithoutAHostingPageItCompletesInsideExecuteAndSendsNothing) {
    prepare(nullptr, "");
    action->execute(context);
    EXPECT_EQ(outcomes, (std::vector<std::string>{DONE + "@0"}));
    // The handle is a static of the class and not tied to this action, so the check accepts either
    // an expired handle or a configuration without the page protocol.
    EXPECT_TRUE(LoadSaldorDataAction::loadDataRequest.expired() || !manager->configuration().saldorWithGameProtocol());
    EXPECT_EQ(action->getId(), "LoadSaldorDataAction");
    EXPECT_DOUBLE_EQ(action->getProgressWeight(), 0.05);
}

TEST_F(PageDataAction, RegisteredUserWithoutDataOrStoreCompletesOnceAfterTheThirdSend) {
    FakePageBridge page;
    prepare(&page, "user");
    action->execute(context);
    // Comparing the whole list also proves that completion is raised once, although several
    // requests finish during execute().
    EXPECT_EQ(outcomes, (std::vector<std::string>{DONE + "@0"}));
    EXPECT_TRUE(page.posted().empty()) << "every request completed inside its send";
}

TEST_F(PageDataAction, RegisteredUserWithoutDataWaitsForTheLaterOfBalanceAndPacks) {
    FakePageBridge page;
    // "store" without "data" makes the two store requests wait for the page, while the data
    // request has nothing to wait for.
    prepare(&page, "user,store");
    action->execute(context);
    EXPECT_TRUE(outcomes.empty());
    EXPECT_EQ(manager->requests().size(), 2u) << "balance and packs pending; the data request completed at once";
    // One of the two answers is not enough. The packs come first here, so the balance is the later
    // one and triggers completion.
    page.answerData("store_get_pu_result", R"({"error_code":0,"result":[]})");
    EXPECT_TRUE(outcomes.empty());
    page.answerData("store_get_user_balance_result", R"({"error_code":0,"result":{"balance":12.7}})");
    // Completed while the last request was still listed (it is announced first).
    EXPECT_EQ(outcomes, (std::vector<std::string>{DONE + "@1"}));
    // The balance is cut to a whole number: 12.7 becomes 12.
    EXPECT_EQ(manager->userBalance(), 12);
}

TEST_F(PageDataAction, UnregisteredUserCompletesOnThePacksWhileTheDataIsStillPending) {
    FakePageBridge page;
    prepare(&page, "data,store");
    action->execute(context);
    EXPECT_TRUE(outcomes.empty());
    page.answerData("store_get_pu_result", R"({"error_code":0,"result":[]})");
    // Stops the test here if the action did not complete, since the counts below would then mean
    // nothing.
    ASSERT_EQ(outcomes.size(), 1u);
    // Three requests were sent and only the packs were answered, which leaves two.
    EXPECT_EQ(manager->requests().size(), 2u) << "data and balance still pending";
    // The action is done, yet the handle is still live because the data request has not been
    // answered.
    EXPECT_FALSE(LoadSaldorDataAction::loadDataRequest.expired());
    // Later answers reach nothing of the action.
    page.answerData("data_load_result", R"({"error_code":1})");
    // The manager still takes the late balance although the action no longer reacts. The cut goes
    // towards zero: -3.5 gives -3, where rounding down would give -4.
    page.answerData("store_get_user_balance_result", R"({"error_code":0,"result":{"balance":-3.5}})");
    EXPECT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(manager->userBalance(), -3);
}

TEST_F(PageDataAction, UnregisteredUserWithoutStoreCompletesDuringThePacksSend) {
    FakePageBridge page;
    prepare(&page, "data");
    action->execute(context);
    ASSERT_EQ(outcomes.size(), 1u);
    // Balance and packs finish inside their sends when the page has no store, so one request
    // remains.
    EXPECT_EQ(manager->requests().size(), 1u) << "the data request waits for the page";
}

TEST(SoundAction, FailsNamingTheSoundListWhenItIsNotInTheCache) {
    // The capture has to exist before the action runs, or the message would be missed.
    platform::log::Capture log;
    // Left bare on purpose, with no provider and no modules, so there is nowhere to find a sound
    // list.
    core::app::ApplicationContext context;
    SoundManagerInitializationAction action;
    std::vector<std::string> outcomes;
    for (auto type : {ApplicationPreloaderActionEvent::EVENT_ACTION_COMPLETED, ApplicationPreloaderActionEvent::EVENT_ACTION_FAILED})
        action.addEventListener(type, [&](platform::events::Event& e) { outcomes.push_back(e.type()); });
    action.execute(context);
    // The full comparison also rules out a completion raised next to the failure.
    EXPECT_EQ(outcomes, (std::vector<std::string>{std::string(ApplicationPreloaderActionEvent::EVENT_ACTION_FAILED)}));
    EXPECT_TRUE(log.contains("the sounds cannot be initialised"));
    EXPECT_EQ(action.getId(), "action.soundManagerInitialization");
}
