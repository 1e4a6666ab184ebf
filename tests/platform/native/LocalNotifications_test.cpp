/*
 * Checks when local notifications fire, how pending ones survive a restart and how they are shown
 * when there is no session bus, and closes with a test of push registration and tags. The timing
 * tests move the rig's clock forward by hand and read the recorded events; two of them install a
 * presenter that answers "log", so the result doesn't depend on the desktop. Restart tests fetch
 * the object again from the new hub, and nothing fires there until the game registers.
 */
#include <gtest/gtest.h>

#include "platform/log/Log.h"
#include "platform/native/LocalNotifications.h"
#include "platform/native/Push.h"
#include "support/StandinRig.h"

using platform::data::Value;
using platform::native::LocalNotifications;
using testsupport::EventRecorder;
using testsupport::StandinRig;

namespace {
const std::vector<std::string_view> EVENTS = {LocalNotifications::RECEIVED, LocalNotifications::OPENED,
                                              LocalNotifications::SHOWN};
}

// Scheduling order is 2, 1, 3 while the fire order must be 1, 2, so the events can't simply follow
// the order of the calls.
TEST(LocalNotificationsStandin, PendingOnesFireOnTheWallClockInTimeOrder) {
    StandinRig rig;
    LocalNotifications& n = rig.hub().localNotifications();
    n.setPresenter([](const LocalNotifications::Pending&) { return std::string("log"); });
    n.registerForNotifications();
    rig.settle();
    EventRecorder events(n, EVENTS);
    n.schedule(2, n.fireTimeIn(20), "b", "B", "", Value::map({{"id", 2}}));
    n.schedule(1, n.fireTimeIn(10), "a", "A", "", Value::map({{"id", 1}}));
    n.schedule(3, n.fireTimeIn(30), "c", "C", "", Value::map({{"id", 3}}));
    n.cancel(3);
    // Scheduling an id again replaces its earlier entry. With 3 cancelled, two entries are left:
    // id 1 at 10 seconds and id 2 now at 25.
    n.schedule(2, n.fireTimeIn(25), "b", "B", "", Value::map({{"id", 2}}));
    ASSERT_EQ(n.pending().size(), 2u) << "one of each id";
    rig.advance(9000);
    EXPECT_TRUE(events.lines().empty());
    // The clock jumps from 9 to 39 seconds and a single turn follows, so both are overdue together
    // and must still come out sorted by fire time.
    rig.clock().advance(30000);
    rig.loop().runTurn();
    EXPECT_EQ(events.lines(), (std::vector<std::string>{
                                  R"(notifications.shown {"id":1,"via":"log"})", R"(notifications.received {"extra":{"id":1}})",
                                  R"(notifications.shown {"id":2,"via":"log"})", R"(notifications.received {"extra":{"id":2}})"}));
    EXPECT_TRUE(n.pending().empty());
}

// A notification that came due while the game was closed is reported as opened, not received, and
// only after registration.
TEST(LocalNotificationsStandin, OneDueWhileClosedFiresOnceTheGameRegisters) {
    StandinRig rig;
    {
        LocalNotifications& n = rig.hub().localNotifications();
        n.schedule(5561, n.fireTimeIn(60), "t", "m", "", Value::map({{"id", 5561}}));
        n.schedule(5562, n.fireTimeIn(3600), "t", "m", "", Value::map({{"id", 5562}}));
    }
    rig.restart();
    // 120 seconds pass the entry due at 60 but not the one due at 3600, which must remain pending.
    rig.clock().advance(120000);  // the game was closed for two minutes
    LocalNotifications& n = rig.hub().localNotifications();
    n.setPresenter([](const LocalNotifications::Pending&) { return std::string("log"); });
    EventRecorder events(n, EVENTS);
    rig.settle();
    EXPECT_TRUE(events.lines().empty()) << "nothing before the game registers";
    n.registerForNotifications();
    EXPECT_TRUE(events.lines().empty()) << "not inside the call";
    rig.settle();
    EXPECT_EQ(events.types(), (std::vector<std::string>{"notifications.shown", "notifications.opened"}));
    EXPECT_EQ(events.data()[1]["extra"]["id"].asInt(), 5561);
    ASSERT_EQ(n.pending().size(), 1u);
    EXPECT_EQ(n.pending()[0].id, 5562);
}

// Records are counted from 0. Only the first has a numeric id and a numeric fireAt; each of the
// other four breaks one rule and is named in the log with its index.
TEST(LocalNotificationsStandin, BadPendingRecordsAreSkipped) {
    StandinRig rig;
    rig.dir().write("standins/notifications.json",
                    R"({"pending": [{"id": 1, "fireAt": 5}, {"id": "x", "fireAt": 5}, {"fireAt": 5}, [], {"id": 2}]})");
    platform::log::Capture log;
    rig.restart();
    EXPECT_EQ(rig.hub().localNotifications().pending().size(), 1u);
    ASSERT_EQ(log.count("standins/notifications.json"), 1u) << "one line for the file";
    for (const char* fault : {"record 1 of \"pending\" has no numeric id", "record 2 of \"pending\" has no numeric id",
                              "record 3 of \"pending\" is not an object", "record 4 of \"pending\" has no numeric fireAt"})
        EXPECT_TRUE(log.contains(fault)) << fault;
    const Value kept = Value::parse(testsupport::readFile(rig.dir() / "standins/notifications.json"));
    EXPECT_EQ(kept["pending"].size(), 1u) << "what could be used is the new state";
}

TEST(LocalNotificationsStandin, WithoutASessionBusANotificationIsALogLine) {
    StandinRig rig(false);
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // Copied before unsetenv, because the pointer from getenv may no longer be valid once the
    // environment changes. The old value is put back at the end for tests that run later in this
    // process.
    std::string saved = bus ? bus : "";
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    platform::log::Capture log;
    LocalNotifications::Pending p{5560, 0, {"Ready?", "Your Lives Are Full", ""}, Value()};
    EXPECT_EQ(LocalNotifications::present(p), "log");
    EXPECT_TRUE(log.contains("notification 5560: Ready? - Your Lives Are Full"));
    if (bus) setenv("DBUS_SESSION_BUS_ADDRESS", saved.c_str(), 1);
}

// The second sendTags must add to the first and not replace it, and the merged tags must outlast a
// restart.
TEST(PushStandin, RegistersATokenAndMergesTags) {
    StandinRig rig;
    {
        auto& push = rig.hub().push();
        EventRecorder events(push, {platform::native::Push::TOKEN_REGISTERED, platform::native::Push::TOKEN_REGISTRATION_FAILED});
        push.init("app", "123", true);
        rig.settle();
        EXPECT_EQ(events.types(), std::vector<std::string>{"push.tokenRegistered"});
        push.sendTags(Value::map({{"level", 3}}));
        push.sendTags(Value::map({{"buyer", true}}));
    }
    rig.restart();
    EXPECT_EQ(rig.hub().push().tags(), Value::map({{"level", 3}, {"buyer", true}}));
}
