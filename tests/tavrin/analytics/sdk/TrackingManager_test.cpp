/*
 * Drives TrackingManager through its public operations and inspects the messages that reach two
 * in-memory queues, one for important events and one for the rest. An operation returns an action
 * at once; the message is built and queued when run() lets the background worker go on, so a test
 * calls, runs and then looks. Flushing passes queued messages to a scripted sender whose log and
 * held answers show what was delivered and when. Session, gameplay, counters and event numbers
 * carry over from call to call, which makes the order of calls within a test significant.
 */
#include <gtest/gtest.h>

#include "support/AnalyticsRig.h"
#include "tavrin/analytics/sdk/impl/TrackingManager.h"
#include "tavrin/analytics/sdk/impl/background/BackgroundWorker.h"
#include "tavrin/analytics/sdk/impl/background/SilentModeKillSwitch.h"
#include "tavrin/analytics/sdk/impl/environment/DeviceEnvironment.h"
#include "tavrin/analytics/sdk/impl/exceptions/AnalyticsException.h"
#include "tavrin/analytics/sdk/impl/queue/MemoryQueue.h"
#include "tavrin/analytics/sdk/impl/validation/SilentValidationQueue.h"

using namespace tavrin::analytics::sdk;
using namespace tavrin::analytics::sdk::impl;
using platform::data::Value;
using tavrin::analytics::sdk::impl::model::AsyncStatus;
namespace model = tavrin::analytics::sdk::impl::model;

namespace {

// Members are initialised in the order of declaration, and that order is needed: the sender takes
// the rig's loop, and the manager, declared last, takes everything else. The test framework makes
// a new fixture for each test, so event numbers start at 0 and the session at "session-1" in all
// of them.
class TrackingManagerTest : public ::testing::Test {
protected:
    testsupport::AnalyticsRig rig;
    std::shared_ptr<environment::DeviceEnvironment> env = std::make_shared<environment::DeviceEnvironment>(
        std::make_shared<const SessionInfo>("1.14.1", "app-guid", "host-guid", std::string("session-1")));
    std::shared_ptr<queue::MemoryQueue> important = std::make_shared<queue::MemoryQueue>();
    std::shared_ptr<queue::MemoryQueue> other = std::make_shared<queue::MemoryQueue>();
    std::shared_ptr<testsupport::ScriptedSender> sender = std::make_shared<testsupport::ScriptedSender>(rig.loop());
    std::shared_ptr<Settings> settings = Settings::Default();
    // The manager and the kill switch get the same environment object, which is how a test turns
    // silent mode on by changing env. The queues are wrapped for validation, while the tests keep
    // the inner ones in order to read what got through.
    TrackingManager manager{env,
                            std::make_shared<validation::SilentValidationQueue>(important, settings),
                            std::make_shared<validation::SilentValidationQueue>(other, settings),
                            sender,
                            std::make_shared<background::SilentModeKillSwitch>(std::make_shared<background::BackgroundWorker>(), env),
                            settings};

    // Lets the background worker run what was dispatched.
    void run() { rig.advance(100, 100); }
    // Reading does not remove the message, so counts keep growing through a test and an index such
    // as take(0) stays valid later. Gives null when the queue is empty.
    EventMessagePtr last() { return important->count() ? important->take(important->count() - 1) : nullptr; }
    // Needs at least one message in the important queue, because the result of last() is
    // dereferenced without a check.
    const Value& key(const char* name) { return last()->payload[name]; }
    // An exception_ptr has to be rethrown to get at its text. An action without a failure gives an
    // empty text, so comparing with an expected error also proves that there was one.
    static std::string errorOf(const TrackingManager::Action& a) {
        if (!a->exception()) return "";
        try {
            std::rethrow_exception(a->exception());
        } catch (const std::exception& e) {
            return e.what();
        }
    }
};

TEST_F(TrackingManagerTest, EveryEventKindWithItsNameAndKeys) {
    auto tx = std::make_shared<model::TransactionInfo>("zintaro_coinpack_01", "Qovarra", &model::TransactionResult::Success());
    // Serves as the bought item and, in the virtual purchase, also as the payment item, so both
    // sets of keys are filled from one record.
    auto item = std::make_shared<model::ItemInfo>("zintaro_coinpack_01", "coins", "coins", 100);
    auto price = std::make_shared<model::PriceInfo>(0.99, 100);
    auto identity = std::make_shared<const model::UserIdentity>("player", "Play");
    struct Case {
        // Held back as a function so that the loop can look at the queue between the call and the
        // run.
        std::function<void()> call;
        const char* name;
        // The keys this kind of event is checked for; others in the payload are not reported. A
        // nullptr value stands for a payload value of null.
        std::vector<std::pair<const char*, Value>> keys;
    };
    const Case cases[] = {
        {[&] { manager.beginSession(Value::map({{"RefSource", "page"}})); }, "BeginSession", {{"RefSource", "page"}}},
        {[&] { manager.pageView("Title", 3); }, "PageView", {{"PageName", "Title"}, {"Step", 3}}},
        {[&] { manager.purchase(tx, item, price, std::nullopt); }, "Purchase",
         {{"TransactionId", "zintaro_coinpack_01"}, {"TransactionProvider", "Qovarra"}, {"TransactionResult", "Success"},
          {"ItemKey", "zintaro_coinpack_01"}, {"ItemName", "coins"}, {"ItemType", "coins"}, {"ItemQuantity", 100},
          {"Price", 0.99}, {"Amount", 100.0}, {"TaxAmount", 0.0}, {"CurrencyCode", "USD"}, {"Location", nullptr}}},
        {[&] { manager.purchaseVirtual(tx, item, item, std::string("shop")); }, "PurchaseVirtual",
         {{"PaymentItemName", "coins"}, {"PaymentItemQuantity", 100}, {"Location", "shop"}}},
        {[&] { manager.inventoryUpdate(item); }, "InventoryUpdate",
         {{"ItemQuantity", 100}, {"TransactionId", nullptr}, {"TransactionType", nullptr}}},
        {[&] { manager.userGender(model::Gender::Female()); }, "UserGender", {{"Gender", "Female"}}},
        {[&] { manager.userDateOfBirth(0); }, "UserDateOfBirth", {{"DateOfBirth", "1970-01-01T00:00:00.000Z"}}},
        {[&] { manager.userLocation("Berlin"); }, "UserLocation", {{"Location", "Berlin"}}},
        {[&] { manager.userLocationByGPS(52.5, 13.4, 10); }, "UserLocationByGPS",
         {{"LocationLatitude", 52.5}, {"LocationLongitude", 13.4}, {"LocationAccuracy", 10.0}}},
        {[&] { manager.userIdentity(identity); }, "UserIdentity", {{"Identity", "player"}, {"IdentityProvider", "Play"}}},
        {[&] { manager.ping(); }, "Ping", {}},
        {[&] { manager.error("broken", std::make_exception_ptr(std::runtime_error("why"))); }, "Error",
         {{"Message", "broken"}, {"Exception", "why"}}},
        {[&] { manager.error("plain", nullptr); }, "Error", {{"Exception", nullptr}}},
        {[&] { manager.customEvent("ContentComplete"); }, "ContentComplete", {}},
        {[&] { manager.awardEarned("star"); }, "AwardEarned", {{"Award", "star"}}},
        {[&] { manager.adImpression("App", "Fullscreen", "OptIn"); }, "AdImpression",
         {{"AdProvider", "App"}, {"AdDimensions", "Fullscreen"}, {"Ad", "OptIn"}}},
        {[&] { manager.adClick("App", "Fullscreen", "OptInAd"); }, "AdClick", {{"Ad", "OptInAd"}}},
        {[&] { manager.viralRequest(std::string("r1"), model::ViralType::Gift(), "lives", identity); }, "ViralRequest",
         {{"ViralType", "Gift"}, {"ViralItem", "lives"}, {"ViralRequestId", "r1"}, {"SentUserId", "player"}}},
        {[&] { manager.viralResponse(std::string("r1"), model::ViralType::Invite(), "lives"); }, "ViralResponse",
         {{"ViralType", "Invite"}, {"ViralRequestId", "r1"}}},
    };
    // Messages built so far. It is both the queue length before a case and the EventNumber its
    // message must carry: the first case expects an empty queue and then number 0.
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.call();
        EXPECT_EQ(important->count(), number);  // nothing is built in the call
        run();
        // Exactly one more message; anything else stops the test, since last() would then be null
        // or belong to another case.
        ASSERT_EQ(important->count(), number + 1);
        EventMessagePtr m = last();
        EXPECT_EQ(*m->eventName, c.name);
        // The id is generated, so its length is checked and not its value: a UUID in text form has
        // 36 characters.
        EXPECT_EQ(m->eventId->size(), 36u);
        EXPECT_EQ(*m->appId, "app-guid");
        EXPECT_EQ(*m->SDK, "Device.Analytics.SDK v.1.4.14.0");
        // The first 18 characters end with the tens digit of the seconds. The digit after it, at
        // index 18, is skipped, so the check holds for the first ten seconds after 12:00:00.
        EXPECT_EQ(m->eventTime->substr(0, 18), "2026-03-01T12:00:0");
        EXPECT_EQ(m->eventTime->substr(19), "-00:00");
        // Queueing does not stamp a sent time.
        EXPECT_FALSE(m->sentTime);
        EXPECT_EQ(m->payload["UserId"].str(), env->userId());
        EXPECT_EQ(m->payload["SessionId"].str(), "session-1");
        EXPECT_EQ(m->payload["AppVersion"].str(), "1.14.1");
        EXPECT_EQ(m->payload["IsOffline"], Value(false));
        EXPECT_EQ(m->payload["EventNumber"], Value(number));
        EXPECT_EQ(m->payload["GamePlayId"], Value(""));
        // No GameMode key at all, which is different from a key that holds null.
        EXPECT_FALSE(m->payload.has("GameMode"));
        for (const auto& [k, v] : c.keys) EXPECT_EQ(m->payload[k], v) << k;
        ++number;
    }
    // activity builds nothing and only moves the last event time.
    rig.clock().advance(5000);
    manager.activity();
    run();
    EXPECT_EQ(important->count(), number);
    // The clock was moved on by 5000 beforehand, so a time left over from the last message would
    // not match. Epoch milliseconds of this size fit a double exactly, so plain equality works.
    EXPECT_EQ(manager.lastEventTime(), double(rig.clock().nowEpochMs()));
}

// Three layers fill a payload and later ones win: the caller's keys, then the SDK's, then those of
// the operation. Here UserId "forged" gives way to the environment's id and PageName "mine" to
// "Shop", while Extra collides with nothing and survives.
TEST_F(TrackingManagerTest, TheSdkKeysReplaceTheCallersAndTheOperationsKeysReplaceBoth) {
    manager.pageView("Shop", -1, Value::map({{"UserId", "forged"}, {"PageName", "mine"}, {"Extra", 1}}));
    run();
    EXPECT_EQ(key("UserId").str(), env->userId());
    EXPECT_EQ(key("PageName").str(), "Shop");
    EXPECT_EQ(key("Extra"), Value(1));
}

// A step of -1 takes the next value of the session's counter; any other step is sent as given and
// leaves the counter alone. So -1, -1, 7, 0, -1 sends 0, 1, 7, 0, 2: the last value follows the 1,
// not the 7.
TEST_F(TrackingManagerTest, PageViewStepsFromTheSdkCounterAndFromTheCaller) {
    const struct {
        int32_t step;
        int sent;
    } calls[] = {{-1, 0}, {-1, 1}, {7, 7}, {0, 0}, {-1, 2}};
    for (const auto& c : calls) {
        manager.pageView("P", c.step);
        run();
        EXPECT_EQ(key("Step"), Value(c.sent)) << c.step;
    }
    manager.endSession();
    // Leaving out the step acts like -1. Ending the session has put both the page counter and the
    // event number back to 0.
    manager.pageView("P");
    run();
    EXPECT_EQ(key("Step"), Value(0));
    EXPECT_EQ(key("EventNumber"), Value(0));
}

TEST_F(TrackingManagerTest, EndSessionCarriesTheOldSessionAndTheNextMessageTheNew) {
    manager.beginSession();
    manager.endSession();
    manager.ping();
    // A single run for three calls, so the session has to change between building the second
    // message and the third. Changing it as soon as endSession is called would put the new id on
    // the closing message.
    run();
    // Index 0 is the begin message, 1 the end and 2 the ping.
    const EventMessagePtr end = important->take(1), next = important->take(2);
    EXPECT_EQ(end->payload["SessionId"].str(), "session-1");
    EXPECT_EQ(end->payload["EventNumber"], Value(1));
    EXPECT_NE(next->payload["SessionId"].str(), "session-1");
    EXPECT_EQ(next->payload["SessionId"].str().size(), 36u);
    // Numbering starts again with the session: the end message was number 1 of the old one, and
    // the ping is number 0 of the new one.
    EXPECT_EQ(next->payload["EventNumber"], Value(0));
}

// One long story whose stages build on each other: no gameplay, a gameplay with counters, its
// pause and end, then a resumed one beside an unknown id. Queue positions are counted from the end
// in the later stages, so inserting an operation shifts them.
TEST_F(TrackingManagerTest, GameplayRulesAndTheirErrors) {
    // No gameplay yet: operations that need one fail inside their action.
    auto pause = manager.pauseGamePlay(std::nullopt, "0", 10);
    auto count = manager.increaseCounter(std::nullopt, "PowerupsUsed");
    run();
    // Statuses are shared objects compared by address.
    EXPECT_EQ(&pause->status(), &AsyncStatus::Exception());
    // Both operations were given no id, yet the errors differ: pausing reports a missing id,
    // counting a missing current gameplay.
    EXPECT_EQ(errorOf(pause), TrackingManager::ERROR_NO_GAMEPLAY_ID);
    EXPECT_EQ(errorOf(count), TrackingManager::ERROR_NO_CURRENT_GAMEPLAY);
    EXPECT_EQ(important->count(), 0);

    // A blank id makes a new one, which the following messages carry.
    manager.beginGamePlay(std::string("  "), "3", false, std::string("Score"));
    // Without an amount a counter goes up by one, so two calls give the 2 checked below. Counting
    // sends no message; the values travel with the pause.
    manager.increaseCounter(std::nullopt, "PowerupsUsed");
    manager.increaseCounter(std::nullopt, "PowerupsUsed");
    // Named like a key the pause writes itself, so the message has to choose between this 9 and
    // the level "3".
    manager.increaseCounter(std::nullopt, "Level", 9);
    manager.pauseGamePlay(std::nullopt, "3", 250);
    run();
    // The begin message is at index 0 because the two failed operations queued nothing.
    const std::string id = important->take(0)->payload["GamePlayId"].str();
    EXPECT_EQ(id.size(), 36u);
    EXPECT_EQ(important->take(0)->payload["IsReplay"], Value(false));
    EXPECT_EQ(key("GamePlayId").str(), id);
    // The mode was given to beginGamePlay only; the pause picks it up from the gameplay's context.
    EXPECT_EQ(key("GameMode").str(), "Score");
    EXPECT_EQ(key("PowerupsUsed"), Value(2));
    EXPECT_EQ(key("Level"), Value(9));  // a counter replaces the key of its name
    EXPECT_EQ(key("Score"), Value(250.0));

    // The counters restart after a pause.
    manager.endGamePlay(std::nullopt, "3", 300, model::EndState::Succeeded());
    // Sent after the end with the finished id in the caller's payload, to show that the SDK's own
    // key still wins.
    manager.pageView("GameEnd-Succeeded", 4, Value::map({{"GamePlayId", id}}));
    run();
    // The page view is the newest message, so the end is one before it.
    EventMessagePtr end = important->take(important->count() - 2);
    EXPECT_FALSE(end->payload.has("PowerupsUsed"));
    EXPECT_EQ(end->payload["EndState"].str(), "Succeeded");
    // Back to the operation's own text "3": the counter that replaced it with 9 was cleared by the
    // pause.
    EXPECT_EQ(end->payload["Level"].str(), "3");
    // After the end the current gameplay is gone, whatever the caller's payload says.
    EXPECT_TRUE(key("GamePlayId").isNull());

    // Resuming a stored gameplay replaces its context.
    manager.resumeGamePlay(id, "3");
    manager.increaseCounter(id, "PowerupsUsed");
    // An id without a context can still be ended: the message goes out, only without counters.
    // Counting for such an id, as the next line does, fails.
    manager.endGamePlay(std::string("other"), "5", 1, model::EndState::Failed());
    auto unknown = manager.increaseCounter(std::string("other"), "PowerupsUsed");
    manager.pageView("Next", 5);
    run();
    EXPECT_EQ(errorOf(unknown), TrackingManager::ERROR_NO_CONTEXT);
    // The last three messages are resume, end and page view. Neither the successful nor the failed
    // count adds one, hence minus 3.
    EventMessagePtr resumed = important->take(important->count() - 3);
    EXPECT_EQ(*resumed->eventName, "ResumeGamePlay");
    // The old context had the mode "Score"; the resumed one starts without a mode.
    EXPECT_FALSE(resumed->payload.has("GameMode"));
    EventMessagePtr otherEnd = important->take(important->count() - 2);
    EXPECT_EQ(otherEnd->payload["GamePlayId"].str(), "other");
    // The counter belongs to the resumed id and must not leak into the end of "other".
    EXPECT_FALSE(otherEnd->payload.has("PowerupsUsed"));
    // Ending another gameplay leaves the current one.
    EXPECT_EQ(key("GamePlayId").str(), id);
}

TEST_F(TrackingManagerTest, RecordsAndTextsAsTheOperationsGiveThem) {
    auto tx = std::make_shared<model::TransactionInfo>("p", "Qovarra", &model::TransactionResult::FailTechnical());
    auto item = std::make_shared<model::ItemInfo>("p", "coins", "coins", 600);
    // A currency code of blanks counts as none, and its key is then left out. A missing location
    // is treated differently: its key stays, with null.
    auto price = std::make_shared<model::PriceInfo>(4.99, 600, 0, "  ");
    manager.purchase(tx, item, price);
    // The records as they were at the call.
    item->setQuantity(1);
    run();
    EXPECT_FALSE(last()->payload.has("CurrencyCode"));
    EXPECT_TRUE(last()->payload.has("Location"));
    EXPECT_EQ(key("TransactionResult").str(), "FailTechnical");
    // The quantity was set to 1 after the call but before the worker ran. Seeing 600 shows that
    // the operation took its own copy of the record while being called.
    EXPECT_EQ(key("ItemQuantity"), Value(600));

    manager.error("e", std::make_exception_ptr(std::runtime_error(std::string(300, 'x'))));
    run();
    // 300 characters are cut to 255, the default maxPayloadValueLength, and the message is still
    // queued.
    EXPECT_EQ(key("Exception").str(), std::string(255, 'x'));

    // Bad arguments do not throw at the caller; the error arrives through the returned action once
    // the worker has run.
    auto noIdentity = manager.userIdentity(nullptr);
    auto noRequest = manager.viralRequest(std::string(""), model::ViralType::Gift(), "lives");
    manager.ping();
    run();
    EXPECT_EQ(errorOf(noIdentity), TrackingManager::ERROR_NO_IDENTITY);
    EXPECT_EQ(errorOf(noRequest), TrackingManager::ERROR_BAD_REQUEST_ID);
    // Both were built before their check, so each took an event number.
    EXPECT_EQ(key("EventNumber"), Value(4));
}

TEST_F(TrackingManagerTest, NotImportantCustomEventsWaitBehindTheImportantOnes) {
    manager.customEvent("Later", false);
    manager.customEvent("Now", true);
    run();
    EXPECT_EQ(other->count(), 1);
    manager.flushEvents();
    rig.settle();
    // "Later" was tracked first but comes second: the batch takes the important queue first and
    // fills up from the other one.
    EXPECT_EQ(sender->log(), std::vector<std::string>{"batch:Now,Later"});
}

TEST_F(TrackingManagerTest, SilentModeBuildsNothing) {
    // Gives the later count a real context to write to, so that its empty counters are due to
    // silent mode and not to an unknown id.
    manager.beginGamePlay(std::string("g"), "1", false);
    run();
    const double before = manager.lastEventTime();
    env->setSilentMode(true);
    // Moves the time on so that an updated last event time would differ from the one noted before.
    rig.clock().advance(1000);
    auto a = manager.pageView("P");
    auto c = manager.increaseCounter(std::string("g"), "PowerupsUsed");
    run();
    // Silenced operations end as canceled, not as failed, so callers can tell them from errors.
    EXPECT_EQ(&a->status(), &AsyncStatus::Canceled());
    EXPECT_EQ(&c->status(), &AsyncStatus::Canceled());
    EXPECT_EQ(important->count(), 1);
    EXPECT_EQ(manager.lastEventTime(), before);
    // Counting is suppressed as well as sending: the context exists but nothing was added to it.
    EXPECT_TRUE(env->getGamePlayContext(std::string("g"))->stats().empty());
}

TEST_F(TrackingManagerTest, FlushStartsNoSecondDeliveryWhileOneIsInFlight) {
    // Keeps the sender from answering, so the first delivery stays in flight until the test
    // answers it.
    sender->hold();
    manager.ping();
    manager.ping();
    run();
    manager.flushEvents();
    // Queued while the first delivery is under way. The flush that follows must leave it waiting,
    // which the count of one request shows.
    manager.ping();
    run();
    manager.flushEvents();
    EXPECT_EQ(sender->requests().size(), 1u);
    sender->answer("complete");
    manager.flushEvents();
    // The third ping leaves only after the answer. Two waiting messages went as a batch, whereas a
    // single one is sent as a plain track request.
    EXPECT_EQ(sender->log(), (std::vector<std::string>{"batch:Ping,Ping", "track:Ping"}));
}

}  // namespace
