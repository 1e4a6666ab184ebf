/*
 * Runs the notification manager and the push manager against a scripted platform hub and checks
 * what reaches it. For local notifications, the tests schedule through the manager or let one
 * arrive, then read the hub's pending list, badge and log. For push, events sent on a bus must
 * turn into tags at the hub. In both cases the hub's scripted answers on support come first, since
 * they decide whether the managers do anything at all.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "core/eventbus/EventBusProxy.h"
#include "game/notifications/NotificationManager.h"
#include "game/notifications/PushNotificationEvent.h"
#include "game/notifications/PushNotificationsManager.h"
#include "platform/log/Log.h"
#include "platform/native/LocalNotifications.h"
#include "platform/native/Push.h"
#include "support/StandinRig.h"

using game::notifications::NotificationManager;
using platform::data::Value;
using platform::native::LocalNotifications;
using testsupport::StandinRig;

namespace {

// A manager on a rig with its own clock and hub. The rig is declared first, so it exists before
// the manager and outlives it.
struct NotifyRig {
    StandinRig rig{false};
    NotificationManager manager;
    NotifyRig() {
        // Set before initialize(), so that a presenter is in place from the manager's first action
        // on.
        rig.hub().localNotifications().setPresenter([](const LocalNotifications::Pending&) { return std::string("log"); });
        manager.initialize();
        rig.settle();
    }
    // Pending notifications as "id fireAt-from-now-in-s first|second".
    std::vector<std::string> pending() {
        std::vector<std::string> out;
        const int64_t now = rig.clock().nowEpochMs();
        auto list = rig.hub().localNotifications().pending();
        // Sorted by id, so the expected lists do not depend on the order in which notifications
        // were scheduled.
        std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
        for (const auto& p : list)
            out.push_back(std::to_string(p.id) + " " + std::to_string((p.fireAt - now) / 1000) + " " + p.texts[0] + "|" +
                          p.texts[1]);
        return out;
    }
    // Plays the arrival of a notification: the manager finds the given value under "extra", where
    // a scheduled one carries its id.
    void arrive(const Value& extra) {
        rig.hub().localNotifications().dispatchEventWith(LocalNotifications::RECEIVED, false, Value::map({{"extra", extra}}));
    }
};

}  // namespace

// Tries 200 seeds per level and collects the numbers that appear in the text.
TEST(NotificationManager, SevenDayTextsByLevel) {
    struct Case {
        double level;
        int low, high;  // the number the text ends in; 0: the fixed text
    };
    const std::string fixed = "Don't miss out! The jungle is full of secrets to discover";
    const std::regex numbered("Don't miss out! 80% of players like you have already reached level ([0-9]+)");
    // The range is the level plus 3 to the level plus 7: 2 gives 5 to 9, and 119 gives 122 to 126.
    // Level 1 and below and level 120 and above get the fixed text.
    for (const Case& c : {Case{-1, 0, 0}, Case{0, 0, 0}, Case{1, 0, 0}, Case{2, 5, 9}, Case{119, 122, 126}, Case{120, 0, 0},
                          Case{500, 0, 0}}) {
        std::set<int> seen;
        // The seeds are the same on every run, so the set of numbers seen does not vary between
        // runs.
        for (uint32_t seed = 0; seed < 200; ++seed) {
            NotificationManager m;
            m.seed(seed);
            const std::string text = m.sevenDayText(c.level);
            if (!c.low) {
                EXPECT_EQ(text, fixed) << c.level;
                continue;
            }
            std::smatch match;
            ASSERT_TRUE(std::regex_match(text, match, numbered)) << text;
            seen.insert(std::stoi(match[1]));
            // A second manager, because drawing again from the first one would continue its
            // sequence instead of repeating it.
            NotificationManager again;
            again.seed(seed);
            EXPECT_EQ(again.sevenDayText(c.level), text) << "the same seed, the same text";
        }
        if (c.low) {
            std::set<int> all;
            for (int n = c.low; n <= c.high; ++n) all.insert(n);
            // Equal sets mean that each number of the range turned up and none outside it.
            EXPECT_EQ(seen, all) << c.level << ": every k from 3 to 7, nothing else";
        }
    }
}

TEST(NotificationManager, ComeBackPairAndLivesFull) {
    NotifyRig r;
    // Level -1 selects the fixed seven-day text, which keeps the expected list free of random
    // numbers.
    r.manager.schedulePleaseComeBackNotifications(-1);
    r.manager.scheduleLivesAreFullNotification(90.5);
    r.manager.scheduleLivesAreFullNotification(1200);
    // 172800 s is two days and 604800 s is seven days.
    EXPECT_EQ(r.pending(), (std::vector<std::string>{
                               "5560 1200 Ready?|Your Lives Are Full",
                               "5561 172800 Zintaro back into the jungle!|Zintaro back into the jungle!",
                               "5562 604800 Don't miss out|Don't miss out! The jungle is full of secrets to discover"}))
        << "one of each id, the lives-full one due at the later request's time";
    // An earlier time after a later one: the last request replaces the pending one, whichever is
    // due first.
    r.manager.scheduleLivesAreFullNotification(90.5);
    // Reads the hub's own list, since the helper's whole seconds would hide the half second.
    const auto p = r.rig.hub().localNotifications().pending();
    auto lives = std::find_if(p.begin(), p.end(), [](const auto& n) { return n.id == 5560; });
    EXPECT_EQ(lives->fireAt - r.rig.clock().nowEpochMs(), 90500) << "a fraction of a second is kept";
    EXPECT_EQ(lives->extra, Value::map({{"id", 5560}}));
}

TEST(NotificationManager, Arrivals) {
    // One arrival: the extra data it brings, the list expected afterwards, and whether the manager
    // should log that it ignored it.
    struct Case {
        const char* name;
        Value extra;
        std::vector<std::string> pendingAfter;
        bool ignored;
    };
    const std::vector<std::string> both = {
        "5560 60 Ready?|Your Lives Are Full",
        "5561 172800 Zintaro back into the jungle!|Zintaro back into the jungle!",
        "5562 604800 Don't miss out|Don't miss out! The jungle is full of secrets to discover"};
    // Each row starts with a lives-full reminder due in 60 s. Its own arrival leaves nothing
    // pending. Either come-back arrival schedules both come-back notifications anew at their full
    // delays and keeps the reminder. Unknown ids, text ids and missing data change nothing.
    const std::vector<Case> cases = {
        {"lives full", Value::map({{"id", 5560}}), {}, false},
        {"two-day", Value::map({{"id", 5561}}), both, false},
        {"seven-day", Value::map({{"id", 5562}}), both, false},
        {"another id", Value::map({{"id", 42}}), {"5560 60 Ready?|Your Lives Are Full"}, true},
        {"id as text", Value::map({{"id", "5560"}}), {"5560 60 Ready?|Your Lives Are Full"}, true},
        {"no id", Value(), {"5560 60 Ready?|Your Lives Are Full"}, true},
    };
    for (const auto& c : cases) {
        NotifyRig r;
        r.manager.scheduleLivesAreFullNotification(60);
        // A badge other than 0, so that the 0 expected below shows a reset, also for ignored
        // arrivals.
        r.rig.hub().localNotifications().setBadgeNumber(3);
        platform::log::Capture log;
        r.arrive(c.extra);
        EXPECT_EQ(r.pending(), c.pendingAfter) << c.name;
        EXPECT_EQ(r.rig.hub().localNotifications().badgeNumber(), 0) << c.name << ": the badge is cleared";
        EXPECT_EQ(log.contains("is ignored"), c.ignored) << c.name;
    }
}

TEST(NotificationManager, WithoutSupportNothingHappens) {
    StandinRig rig(false);
    // The answer is scripted before the first question about support.
    rig.hub().script().set("notifications", "supported", "fail");
    EXPECT_FALSE(NotificationManager::isSupported());
    NotificationManager m;
    m.initialize();
    m.schedulePleaseComeBackNotifications(5);
    m.scheduleLivesAreFullNotification(10);
    m.cancelNotificationById(5560);
    // One query is the whole traffic: the later calls on the manager neither ask again nor
    // schedule or cancel anything at the hub.
    EXPECT_EQ(rig.hub().calls(), std::vector<std::string>{"notifications.isSupported"});
}

TEST(PushNotificationsManager, RegistersWhereItCanAndForwardsTagObjects) {
    // Setup needs both answers to be "ok"; each of the two failing rows turns off one of them.
    struct Case {
        const char* supported;
        const char* available;
        bool setUp;
    };
    for (const Case& c : {Case{"ok", "ok", true}, Case{"fail", "ok", false}, Case{"ok", "fail", false}}) {
        StandinRig rig(false);
        rig.hub().script().set("push", "supported", c.supported);
        rig.hub().script().set("push", "notificationsAvailable", c.available);
        core::eventbus::EventBusProxy bus{static_cast<core::poolmanager::IPoolManager*>(nullptr), nullptr};
        // The manager registers while it is constructed, so the script has to be complete by this
        // line.
        game::notifications::PushNotificationsManager push(&bus);
        EXPECT_EQ(push.isSetUp(), c.setUp) << c.supported << c.available;
        const auto& calls = rig.hub().calls();
        EXPECT_EQ(std::find(calls.begin(), calls.end(), "push.init true") != calls.end(), c.setUp);
        platform::log::Capture log;
        bus.dispatchSceneEventWith(game::notifications::PushNotificationEvent::ON_PLAYER_PURCHASE, Value::map({{"buyer", true}}));
        bus.dispatchSceneEventWith(game::notifications::PushNotificationEvent::ON_PLAYER_COMPLETE_LEVEL, "level 3");
        // The text event leaves the object's tags in place. Without setup neither event has an
        // effect, and no line about ignored tags is logged either.
        EXPECT_EQ(rig.hub().push().tags(), c.setUp ? Value::map({{"buyer", true}}) : Value());
        EXPECT_EQ(log.contains("push tags that are no object are ignored"), c.setUp);
        push.destroy();
        // After destroy() the bus still delivers, but the manager no longer listens, so this tag
        // must not arrive.
        bus.dispatchSceneEventWith(game::notifications::PushNotificationEvent::ON_PLAYER_PURCHASE, Value::map({{"late", 1}}));
        EXPECT_FALSE(rig.hub().push().tags().has("late"));
    }
}
