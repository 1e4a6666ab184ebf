/*
 * Tests the whole path from Events::initialize() to the sender, with simulated time. start()
 * passes a factory that is the real device factory except for its sender, so that queue, storage,
 * watcher, idle check and flush work together as in the app. A scripted sender records each batch
 * and can fail or hold back its answer, which keeps messages in the queue for the tests to
 * inspect. Events is shared by the process and accepts one start, so a second start within a test
 * needs Events::reset() first.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "support/AnalyticsRig.h"
#include "tavrin/analytics/sdk/Events.h"
#include "tavrin/analytics/sdk/impl/DeviceTrackingFactory.h"
#include "tavrin/analytics/sdk/impl/HttpEventSender.h"
#include "tavrin/analytics/sdk/impl/environment/IStageFacts.h"
#include "tavrin/analytics/sdk/impl/exceptions/AnalyticsException.h"

using namespace tavrin::analytics::sdk;
using namespace tavrin::analytics::sdk::impl;
using platform::data::Value;
using tavrin::analytics::sdk::impl::environment::IStageFacts;

namespace {

struct Stage : IStageFacts {
    Orientation o = Orientation::Default;
    Display display() const override { return Display::Normal; }
    Orientation orientation() const override { return o; }
    int width() const override { return 480; }
    int height() const override { return 740; }
};

// The device factory with the test's sender in place of the telemetry one.
class TestFactory : public DeviceTrackingFactory {
public:
    TestFactory(std::shared_ptr<api::IEventSender> sender, Value stage)
        : DeviceTrackingFactory(std::nullopt, nullptr,
                                std::make_shared<const SessionInfo>("1.14.1", "app", "host", std::string("s")),
                                std::move(stage), model::InputState::Mouse()),
          _sender(std::move(sender)) {}
    // Hands out the test's own sender, which lets a test script its answers and read its log.
    std::shared_ptr<api::IEventSender> createEventSender() override { return _sender; }

private:
    std::shared_ptr<api::IEventSender> _sender;
};

class EventsTest : public ::testing::Test {
protected:
    testsupport::AnalyticsRig rig;
    Stage stage;
    // Uses the loop of the rig, so the rig has to be declared above it.
    std::shared_ptr<testsupport::ScriptedSender> sender = std::make_shared<testsupport::ScriptedSender>(rig.loop());

    void start(std::shared_ptr<Settings> settings = nullptr) {
        if (!settings) settings = Settings::Default();
        Events::initialize(nullptr, {}, nullptr, std::nullopt, nullptr, settings,
                           std::make_shared<TestFactory>(sender, Value::ref<IStageFacts>(&stage)));
    }
    std::vector<EventMessagePtr> queued() {
        std::vector<EventMessagePtr> out;
        auto& q = *Events::track().importantQueue();
        // take(i) reads a message without removing it, so the queue can be looked at repeatedly
        // while it is being filled.
        for (int i = 0; i < q.count(); ++i) out.push_back(q.take(i));
        return out;
    }
};

// Caught by hand instead of with EXPECT_THROW because the message text matters too. A refused
// second start must leave the first manager in use.
TEST_F(EventsTest, OneStartPerRun) {
    try {
        Events::track();
        ADD_FAILURE();
    } catch (const exceptions::AnalyticsException& e) {
        EXPECT_STREQ(e.what(), "Analytics is not initialized. Call Events.initialize at first.");
    }
    start();
    TrackingManager* first = &Events::track();
    try {
        start();
        ADD_FAILURE();
    } catch (const exceptions::AnalyticsException& e) {
        EXPECT_STREQ(e.what(), "Analytics is already initialized.");
    }
    EXPECT_EQ(&Events::track(), first);
}

TEST_F(EventsTest, WithoutSettingsTheDefaultsServe) {
    Events::initialize(std::make_shared<const SessionInfo>("1", "a", "h", std::nullopt), {}, nullptr);
    auto* sub = Events::subsystem();
    EXPECT_EQ(sub->settings()->idleTimeout(), 300000);
    EXPECT_EQ(sub->settings()->flushTime(), 1000u);
    EXPECT_TRUE(sub->settings()->usePersistentStorage());
    EXPECT_EQ(&sub->settings()->validationOptions(), &ValidationOptions::Silent());
}

TEST_F(EventsTest, TheWatcherSendsEverythingFirstAndThenOnlyWhatChanged) {
    auto settings = Settings::Default();
    settings->setUsePersistentStorage(false);
    sender->hold();  // keep the messages in the queue
    start(settings);
    rig.advance(100);
    auto first = queued();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(*first[0]->eventName, "EnvironmentChanged");
    // Numbers start at 0 and grow with each event, so the next one below carries 1.
    EXPECT_EQ(first[0]->payload["EventNumber"], Value(0));
    const struct {
        const char* key;
        const char* value;
    } all[] = {{"WindowState", "Window"}, {"InputState", "Mouse"}, {"ScreenResolution", "480x740"},
               {"ScreenOrientation", "Portrait"}, {"Locale", ""}};
    for (const auto& k : all) EXPECT_EQ(first[0]->payload[k.key].str(), k.value) << k.key;

    rig.advance(3000);  // checks with no change send nothing
    EXPECT_EQ(queued().size(), 1u);
    // The watcher compares with the last values it sent, so only the orientation appears in the
    // next message.
    stage.o = IStageFacts::Orientation::RotatedRight;
    rig.advance(1000);
    auto after = queued();
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[1]->payload["ScreenOrientation"].str(), "Landscape");
    for (const char* gone : {"WindowState", "InputState", "ScreenResolution", "Locale"})
        EXPECT_FALSE(after[1]->payload.has(gone)) << gone;
    EXPECT_EQ(after[1]->payload["EventNumber"], Value(1));
}

TEST_F(EventsTest, IdleComesAfterTheTimeoutAndRepeatsNoSoonerThanAnother) {
    auto settings = Settings::Default();
    settings->setUsePersistentStorage(false);
    // One hour between checks keeps the watcher silent after its first message, so that later
    // messages can only come from the idle check.
    settings->setEnvironmentCheckTimeout(3600000);
    sender->hold();
    start(settings);
    rig.advance(100);
    const double lastEvent = Events::track().lastEventTime();
    rig.advance(299000, 1000);
    // 299 s is just short of the 300 s timeout, so the queue still holds only the first message.
    EXPECT_EQ(queued().size(), 1u);
    rig.advance(7000, 100);
    auto idle = queued();
    ASSERT_EQ(idle.size(), 2u);
    EXPECT_EQ(*idle[1]->eventName, "Idle");
    // The setting is in milliseconds and the payload in seconds: 300000 becomes 300.
    EXPECT_EQ(idle[1]->payload["IdleTimeout"], Value(300));
    const double since = idle[1]->createTimeNumber - lastEvent;
    EXPECT_GT(since, 300000);
    // Idleness is noticed by a periodic check, so the event comes a little after the timeout and
    // not exactly on it.
    EXPECT_LE(since, 305200);
    // This brings the clock to about 596 s after the last real event. The idle event came after
    // 300 s, so less than another 300 s have passed since then. The next 20 s lead to about 616 s,
    // at least 310 s after it, and a second one is due.
    rig.advance(290000, 1000);
    EXPECT_EQ(queued().size(), 2u);
    rig.advance(20000, 1000);
    EXPECT_EQ(queued().size(), 3u);
}

TEST_F(EventsTest, NoIdleWithATimeoutOfZero) {
    auto settings = Settings::Default();
    settings->setUsePersistentStorage(false);
    settings->setIdleTimeout(0);
    sender->hold();
    start(settings);
    // Three times the default timeout, long enough for an idle event if zero did not turn the
    // check off.
    rig.advance(900000, 5000);
    for (const auto& m : queued()) EXPECT_NE(*m->eventName, "Idle");
}

TEST_F(EventsTest, TheFlushComponentDeliversEverySecond) {
    start();
    Events::track().pageView("GameLoad", 0);
    rig.advance(1000);
    EXPECT_EQ(sender->log(), std::vector<std::string>{"batch:EnvironmentChanged,PageView"});
    // Delivered events lose their files, while the files with the user and device ids remain.
    EXPECT_TRUE(rig.storedFiles().size() == 2u) << "only the id files are left";
}

TEST_F(EventsTest, FactoryPartsAreMadeOnce) {
    DeviceTrackingFactory factory(std::nullopt, nullptr, std::make_shared<const SessionInfo>("1", "a", "h", std::nullopt),
                                  {}, nullptr);
    EXPECT_EQ(factory.createFileSystem(), factory.createFileSystem());
    EXPECT_EQ(factory.createEnvironment(), factory.createEnvironment());
    EXPECT_EQ(factory.createDispatcher(), factory.createDispatcher());
    // The default address is shared by all factories, so it is changed only around the creation of
    // the sender. The check after the reset shows that the sender keeps the address it was made
    // with.
    DeviceTrackingFactory::setDefaultServerUrl("http://127.0.0.1:9/");
    auto sender = std::dynamic_pointer_cast<HttpEventSender>(factory.createEventSender());
    DeviceTrackingFactory::setDefaultServerUrl("");
    ASSERT_TRUE(sender);
    EXPECT_EQ(sender->baseAddress(), "http://127.0.0.1:9/");
}

TEST_F(EventsTest, DeactivateSendsAtOnceUnlessASendOrTheWaitRuns) {
    start();
    Events::track().pageView("P", 1);
    Events::flushNow();  // the pending work runs and the queue is sent
    rig.settle();
    EXPECT_EQ(sender->log(), std::vector<std::string>{"batch:EnvironmentChanged,PageView"});
    sender->script({"error"});
    Events::track().pageView("P", 2);
    // This send fails and starts the offline wait. The failed try is recorded as well, so the log
    // reaches two entries, and the third flush must not add another.
    Events::flushNow();
    rig.settle();
    Events::track().pageView("P", 3);
    Events::flushNow();  // offline wait: nothing goes
    rig.settle();
    EXPECT_EQ(sender->log().size(), 2u);
}

TEST_F(EventsTest, QuitSendsWhateverTheOfflineWaitAndLeavesTheRestOnDisk) {
    start();
    sender->script({"error"});
    Events::track().pageView("P", 1);
    rig.advance(1000);  // the first send fails: offline for 60 s
    Events::track().pageView("P", 2);
    // Quitting ignores the offline wait. The failed batch had stayed in the queue, so its two
    // messages go out again together with the new one.
    Events::flushAtQuit(2000);
    EXPECT_EQ(sender->log().back(), "batch:EnvironmentChanged,PageView,PageView");
    EXPECT_EQ(Events::track().importantQueue()->count(), 0);

    // With no answer within the wait, the messages stay on disk.
    Events::reset();
    // A fresh sender with an empty log and no answers, so the quit below runs into its 50 ms
    // limit.
    sender = std::make_shared<testsupport::ScriptedSender>(rig.loop());
    sender->hold();
    start();
    Events::track().pageView("P", 4);
    Events::flushAtQuit(50);
    // The batch was handed over but never answered, so its messages do not count as delivered.
    EXPECT_EQ(sender->held(), 1u);
    Events::reset();
    const auto files = rig.storedFiles();
    EXPECT_EQ(files.size(), 4u);  // two events and the two id files
}

}  // namespace
