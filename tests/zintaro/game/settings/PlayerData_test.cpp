/*
 * Drives a player's coins, lives, ad gates and purchases through a fixed clock and checks the
 * resulting state, the events sent and the saved record. Lives are not stored as a count: one
 * timestamp says when they will be full, and the lives left and the wait for the next one are
 * worked out from it and the current time. The fixture writes listener events and callback events
 * into one list, so the tests can check their order across both routes. Later tests feed good and
 * damaged JSON records to a restore and check which values survive and which faults are reported.
 */
#include "zintaro/game/settings/PlayerData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ads/IAdMediator.h"
#include "core/notifications/INotificationManager.h"
#include "platform/runtime/Clock.h"

using platform::data::Value;
using zintaro::game::settings::PlayerData;

namespace {
// Times in the player data are in milliseconds, so one minute is 60000.
constexpr int64_t MIN = 60 * 1000;
// A fixed epoch time in milliseconds that the tests treat as 12:00. Most checks use offsets from
// it, but the record test spells out the sum 1700001200000, so changing this value breaks that
// text.
constexpr int64_t NOON = 1'700'000'000'000;

// Answers both availability questions from plain flags and counts how often it was asked. The
// comma operator raises the count first and then returns the flag.
struct FakeMediator : core::ads::IAdMediator {
    bool optIn = true, interstitial = true;
    int asked = 0;
    bool checkOptInAdAvailability() override { return ++asked, optIn; }
    bool checkInterstitialAdAvailability() override { return ++asked, interstitial; }
};

// Keeps the cancel and schedule calls as text, in the order made. Numbers are cut to whole ones
// first, so 1200.0 seconds reads "schedule 1200".
struct FakeNotifications : core::notifications::INotificationManager {
    std::vector<std::string> calls;
    void initialize() override {}
    void cancelNotificationById(double id) override { calls.push_back("cancel " + std::to_string(int(id))); }
    void schedulePleaseComeBackNotifications(double) override {}
    void scheduleLivesAreFullNotification(double s) override { calls.push_back("schedule " + std::to_string(int(s))); }
};

// The player holds a callback that writes to events, and pointers to the two fakes. Those members
// must stay declared above it, because C++ builds members in declaration order and destroys them
// in reverse.
class PlayerDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock.setEpoch(NOON);
        // The wall clock is global, so players built inside a single test also read this clock.
        platform::runtime::setWallClock(&clock);
        player.setNotificationManager(&notifications);
        player.addEventListener("numCoinsChanged", [this](platform::events::Event&) { events.push_back("numCoinsChanged"); });
    }
    // The clock is a member of the fixture and dies with it, so the global pointer must be cleared
    // before then.
    void TearDown() override { platform::runtime::setWallClock(nullptr); }
    // The offset counts from NOON and not from the last call: at(5 * MIN) followed by at(21 * MIN)
    // gives 12:21.
    void at(int64_t msFromNoon) { clock.setEpoch(NOON + msFromNoon); }
    // The lives system starts above level 10, so 11 is the lowest level that turns it on. Without
    // this call loseALife changes nothing.
    void activateLives() { player.setHighestLevelCompleted(11); }

    platform::runtime::ManualClock clock;
    std::vector<std::string> events;
    FakeMediator mediator;
    FakeNotifications notifications;
    // The callback notes the event type alone when the data is null, and otherwise the type, a
    // space and the data as JSON, as in ADD_EXTRA_MOVES {"moves":5}.
    PlayerData player{[this](std::string_view type, const Value& data) {
                          events.push_back(std::string(type) + (data.isNull() ? "" : " " + data.dump()));
                      },
                      &mediator};
};
}  // namespace

TEST_F(PlayerDataTest, NewPlayerAndInactiveLivesSystem) {
    EXPECT_EQ(player.numCurrency(), 190);
    EXPECT_EQ(player.getNumLivesLeft(), 5);
    player.setHighestLevelCompleted(10);
    EXPECT_FALSE(player.isLivesSystemActive());
    // Five lives and a zero timestamp must both outlast a loss here, and no save may be requested,
    // because level 10 is still below the start of the lives system.
    player.loseALife();
    EXPECT_EQ(player.timestampWhenLivesFull(), 0);
    EXPECT_TRUE(events.empty());
    player.setHighestLevelCompleted(11);
    EXPECT_TRUE(player.isLivesSystemActive());
}

// Each begun stretch of 20 minutes before the full moment costs one life, down to 0. With 25
// minutes to go, two stretches have begun, so 5 - 2 = 3 lives are left and the next comes in 25 -
// 20 = 5 minutes. At exactly 40 minutes the wait is a whole 20 minutes, not 0.
TEST_F(PlayerDataTest, LivesFromTheFullMoment) {
    activateLives();
    struct Case {
        int64_t fullInMs;
        int lives;
        double untilNext;
    };
    // The wait is rounded up to a full second: 1 ms gives 1000, and 19 minutes plus 500 ms gives
    // 19 minutes plus 1000 ms. A full moment that is now or in the past gives 5 lives and no wait.
    const std::vector<Case> cases{
        {25 * MIN, 3, 5 * MIN}, {1, 4, 1000}, {0, 5, 0}, {-5 * MIN, 5, 0}, {20 * MIN, 4, 20 * MIN},
        {40 * MIN, 3, 20 * MIN}, {100 * MIN, 0, 20 * MIN}, {200 * MIN, 0, 20 * MIN}, {19 * MIN + 500, 4, 19 * MIN + 1000},
    };
    for (const Case& c : cases) {
        player.setTimestampWhenLivesFull(double(NOON + c.fullInMs));
        EXPECT_EQ(player.getNumLivesLeft(), c.lives) << c.fullInMs;
        EXPECT_EQ(player.getTimeUntilNextLife(), c.untilNext) << c.fullInMs;
    }
}

TEST_F(PlayerDataTest, LifeCycleOfTheWorkedExample) {
    activateLives();
    player.loseALife();  // 12:00 -> full at 12:20
    EXPECT_EQ(player.timestampWhenLivesFull(), double(NOON + 20 * MIN));
    EXPECT_EQ(player.getNumLivesLeft(), 4);
    at(5 * MIN);
    // A second loss adds 20 minutes to the full moment already pending and does not start from the
    // current time, which would give 12:25. From 12:05 to 12:40 is 35 minutes, so the next life is
    // 35 - 20 = 15 minutes away.
    player.loseALife();  // 12:05 -> full at 12:40
    EXPECT_EQ(player.timestampWhenLivesFull(), double(NOON + 40 * MIN));
    EXPECT_EQ(player.getNumLivesLeft(), 3);
    EXPECT_EQ(player.getTimeUntilNextLife(), double(15 * MIN));
    at(21 * MIN);
    EXPECT_EQ(player.getNumLivesLeft(), 4);
    at(40 * MIN);
    EXPECT_EQ(player.getNumLivesLeft(), 5);
    // The notification delay is given in seconds from the moment of the loss: 20 minutes is 1200,
    // and the 35 minutes left at 12:05 are 2100.
    EXPECT_EQ(notifications.calls, (std::vector<std::string>{"schedule 1200", "schedule 2100"}));
    EXPECT_EQ(events, (std::vector<std::string>{"REQUEST_SAVE_DATA", "REQUEST_SAVE_DATA"}));
}

TEST_F(PlayerDataTest, AddLivesAndRefill) {
    activateLives();
    player.setTimestampWhenLivesFull(double(NOON + 19 * MIN));
    // A life is added by moving the full moment 20 minutes earlier, here from 19 minutes ahead to
    // 1 minute ago. Lives are then full, so the pending notification is cancelled and no new one
    // is scheduled.
    player.addLives(1);
    EXPECT_EQ(player.timestampWhenLivesFull(), double(NOON - MIN));
    EXPECT_EQ(player.getNumLivesLeft(), 5);
    EXPECT_EQ(notifications.calls, std::vector<std::string>{"cancel 5560"});

    // With 90 minutes to go five stretches have begun and no life is left, so the refill has to
    // bring back all five. It costs 99 coins: 190 - 99 = 91, which is too little for a second one.
    player.setTimestampWhenLivesFull(double(NOON + 90 * MIN));
    events.clear();
    notifications.calls.clear();
    player.buyRefillLives();
    EXPECT_EQ(player.numCurrency(), 91);
    EXPECT_EQ(player.getNumLivesLeft(), 5);
    EXPECT_EQ(notifications.calls, std::vector<std::string>{"cancel 5560"});
    EXPECT_EQ(events, (std::vector<std::string>{"numCoinsChanged", "REQUEST_SAVE_DATA", "playerJustRefilledLives"}));
    EXPECT_FALSE(player.hasEnoughCurrencyToRefillLives());
}

// With lives already full the moment still moves back by 20 minutes, or 1200000 ms, per added
// life. From 0 two additions give -2400000. A negative timestamp is therefore a normal value, and
// the restore accepts it too.
TEST_F(PlayerDataTest, WinsWhileLivesAreNotCountedMoveTheMomentBack) {
    player.addLives(1);
    player.addLives(1);
    EXPECT_EQ(player.timestampWhenLivesFull(), -2400000);
    EXPECT_EQ(player.getNumLivesLeft(), 5);
    player.setNotificationManager(nullptr);
    player.addLives(1);  // no notification manager: the rest still happens
    EXPECT_EQ(player.timestampWhenLivesFull(), -3600000);
}

TEST_F(PlayerDataTest, CoinsAndExtraMoves) {
    player.onBuyExtraMoves();
    EXPECT_EQ(player.numCurrency(), 91);
    // The coin change and the save request come before the moves are handed out, and the success
    // event comes last.
    EXPECT_EQ(events, (std::vector<std::string>{"numCoinsChanged", "REQUEST_SAVE_DATA", "ADD_EXTRA_MOVES {\"moves\":5}",
                                                "EXTRA_MOVES_BUY_SUCCESS {\"moves\":5}"}));
    EXPECT_FALSE(player.hasEnoughCurrencyToBuyMoreMoves());
    events.clear();
    player.onPlayerEarnCurrencyFromOptInAd();
    // An opt-in ad pays 20 coins, so 91 becomes 111. That is enough again for the price of 99.
    EXPECT_EQ(player.numCurrency(), 111);
    EXPECT_EQ(player.getTimestampLastWatchedAd(0), double(NOON));
    EXPECT_TRUE(player.hasEnoughCurrencyToBuyMoreMoves());
    player.onPlayerEarnCurrencyFromPurchase(600);
    EXPECT_EQ(player.numCurrency(), 711);
    EXPECT_EQ(player.timestampPurchasedCoins(), double(NOON));
    EXPECT_EQ(events, (std::vector<std::string>{"numCoinsChanged", "REQUEST_SAVE_DATA",
                                                "playerJustEarnedCurrencyFromOptInAd", "numCoinsChanged",
                                                "REQUEST_SAVE_DATA", "playerJustEarnedCurrencyFromPurchase"}));
}

TEST_F(PlayerDataTest, AdPacingGates) {
    struct Case {
        int level;
        bool optIn, interstitial;
    };
    // Opt-in and rescue ads open at level 5 and interstitials at level 10. The values on both
    // sides of each limit are tested: 4 and 5, then 9 and 10.
    for (const Case& c : std::vector<Case>{{0, false, false}, {4, false, false}, {5, true, false}, {9, true, false},
                                           {10, true, true}, {11, true, true}}) {
        player.setHighestLevelCompleted(c.level);
        EXPECT_EQ(player.canWatchOptInAd(), c.optIn) << c.level;
        EXPECT_EQ(player.canWatchRescueLivesAd(), c.optIn) << c.level;
        EXPECT_EQ(player.canWatchInterstitialAd(), c.interstitial) << c.level;
    }
    player.setHighestLevelCompleted(10);
    mediator.optIn = mediator.interstitial = false;
    EXPECT_FALSE(player.canWatchOptInAd());
    EXPECT_FALSE(player.canWatchInterstitialAd());
    mediator.optIn = mediator.interstitial = true;

    player.onPlayerEarnCurrencyFromOptInAd();  // rewarded ad now: 4 hours gap
    mediator.asked = 0;
    EXPECT_FALSE(player.canWatchOptInAd());
    EXPECT_EQ(mediator.asked, 0);  // the mediator is asked last
    // The gap is over at exactly four hours, not one millisecond later.
    at(4 * 60 * MIN);
    EXPECT_TRUE(player.canWatchOptInAd());

    // Watched at 4:00 after NOON, so interstitials are refused until 4:10. The checks one
    // millisecond before and exactly on the limit pin down the comparison.
    player.onPlayerWatchInterstitialAd();
    at(4 * 60 * MIN + 10 * MIN - 1);
    EXPECT_FALSE(player.canWatchInterstitialAd());
    at(4 * 60 * MIN + 10 * MIN);
    EXPECT_TRUE(player.canWatchInterstitialAd());

    // The purchase happens at 4:10, so the block ends at 8:10. The ten-minute gap from the last
    // interstitial is long over by then, which leaves the purchase as the reason for the refusal.
    player.onPlayerEarnCurrencyFromPurchase(100);  // blocks interstitials for 4 hours
    at(8 * 60 * MIN + 10 * MIN - 1);
    EXPECT_FALSE(player.canWatchInterstitialAd());
    at(8 * 60 * MIN + 10 * MIN);
    EXPECT_TRUE(player.canWatchInterstitialAd());

    // Both time gaps have passed here, so only the absent mediator decides. Interstitials then
    // depend on level and time alone, while an opt-in ad needs a mediator that has one ready.
    player.setAdMediator(nullptr);
    EXPECT_TRUE(player.canWatchInterstitialAd());
    EXPECT_FALSE(player.canWatchOptInAd());
}

TEST_F(PlayerDataTest, RestoreBlocksInterstitialsForTenMinutes) {
    player.setHighestLevelCompleted(10);
    EXPECT_TRUE(player.canWatchInterstitialAd());  // a first start without a record does not block
    // The saved interstitial time, 6, is replaced by the time of the restore, while the opt-in
    // time, 5, is kept. The coin listeners are told, but no save is requested for data that was
    // just loaded.
    player.restoreFrom(Value::parse(R"({"numCurrency":250,"timestampsLastWatchedAd":[5,6]})"));
    EXPECT_EQ(player.numCurrency(), 250);
    EXPECT_EQ(player.getTimestampLastWatchedAd(0), 5);
    EXPECT_EQ(events, std::vector<std::string>{"numCoinsChanged"});
    EXPECT_FALSE(player.canWatchInterstitialAd());
    at(10 * MIN);
    EXPECT_TRUE(player.canWatchInterstitialAd());
}

TEST_F(PlayerDataTest, GiftIconDeclineCounter) {
    EXPECT_FALSE(player.onDeclineExtraMoves(false));
    EXPECT_TRUE(events.empty());
    std::vector<bool> answers;
    for (int i = 0; i < 6; ++i) answers.push_back(player.onDeclineExtraMoves(true));
    // The first decline shows the explanation at once, and after that it takes five more declines:
    // numbers 1 and 6 answer true.
    EXPECT_EQ(answers, (std::vector<bool>{true, false, false, false, false, true}));
    EXPECT_EQ(player.numTimesSeenExplainGiftPopup(), 2);
    player.onDeclineExtraMoves(true);
    player.onDeclineExtraMoves(true);
    // Two declines are already counted here. Without the reset by the purchase, the third of the
    // next five would answer true instead of the fifth.
    player.onBuyExtraMoves();  // starts the count again
    answers.clear();
    for (int i = 0; i < 5; ++i) answers.push_back(player.onDeclineExtraMoves(true));
    EXPECT_EQ(answers, (std::vector<bool>{false, false, false, false, true}));
}

TEST_F(PlayerDataTest, RecordRoundTripAndChecks) {
    activateLives();
    player.loseALife();
    const Value saved = player.getAsObject();
    // The text fixes member names, their order and the number format: the full moment is a double
    // in memory but is written as a whole number. The list of granted purchases is left out while
    // no key is held.
    EXPECT_EQ(saved.dump(),
              "{\"numCurrency\":190,\"hasInfiniteLives\":false,\"timestampsLastWatchedAd\":[0,0],"
              "\"timestampWhenLivesFull\":1700001200000,\"timestampPurchasedCoins\":0,"
              "\"numConsecutiveExtraMovesDeclines\":0,\"numTimesSeenExplainGiftPopup\":0}");
    zintaro::game::settings::SavedRecord::Faults faults;
    PlayerData other(nullptr, nullptr);
    other.restoreFrom(saved, &faults);
    EXPECT_TRUE(faults.empty());
    EXPECT_EQ(other.timestampWhenLivesFull(), double(NOON + 20 * MIN));
}

// Each member read alone, next to a good coin count: what it reads as, and
// the fault it gives (none when empty).
TEST_F(PlayerDataTest, RestoreReadsEachMemberOnItsOwn) {
    struct Case {
        const char* member;  // the member under test, written as JSON text
        int coins;
        bool infinite;
        double optInAd, livesFull, purchased;
        int declines, seen;
        const char* fault;
    };
    // Five lives at 20 minutes each: losing all of them puts the full moment at most 100 minutes
    // ahead, so a restored value is capped there.
    constexpr double LIVES_LATEST = double(NOON + 5 * 20 * MIN);
    // A value of the wrong type leaves the starting value alone, while a number out of range is
    // pulled to the nearest limit. The coin count 4294967486 is 2^32 + 190, so cutting it to 32
    // bits would give a believable 190, but the clamp gives 2147483647. Past times may not lie
    // ahead of the clock, so 9e15 becomes NOON. One bad entry refuses the whole pair of ad times.
    for (const Case& c : std::vector<Case>{
             // Good members, whole numbers written as reals included.
             {R"("numCurrency":12690.0)", 12690, false, 0, 0, 0, 0, 0, ""},
             {R"("numCurrency":1e3)", 1000, false, 0, 0, 0, 0, 0, ""},
             {R"("hasInfiniteLives":true)", 7, true, 0, 0, 0, 0, 0, ""},
             {R"("timestampsLastWatchedAd":[5,6.5])", 7, false, 5, 0, 0, 0, 0, ""},
             {R"("timestampWhenLivesFull":-2400000.0)", 7, false, 0, -2400000, 0, 0, 0, ""},
             {R"("numConsecutiveExtraMovesDeclines":3.0)", 7, false, 0, 0, 0, 3, 0, ""},
             // Wrong types keep the value.
             {R"("numCurrency":"12690")", 190, false, 0, 0, 0, 0, 0, "pd.numCurrency"},
             {R"("numCurrency":1.5)", 190, false, 0, 0, 0, 0, 0, "pd.numCurrency"},
             {R"("numCurrency":null)", 190, false, 0, 0, 0, 0, 0, "pd.numCurrency"},
             {R"("hasInfiniteLives":1)", 7, false, 0, 0, 0, 0, 0, "pd.hasInfiniteLives"},
             {R"("timestampsLastWatchedAd":[5])", 7, false, 0, 0, 0, 0, 0, "pd.timestampsLastWatchedAd"},
             {R"("timestampsLastWatchedAd":[5,6,7])", 7, false, 0, 0, 0, 0, 0, "pd.timestampsLastWatchedAd"},
             {R"("timestampsLastWatchedAd":[5,"6"])", 7, false, 0, 0, 0, 0, 0, "pd.timestampsLastWatchedAd"},
             {R"("timestampsLastWatchedAd":{"a":1})", 7, false, 0, 0, 0, 0, 0, "pd.timestampsLastWatchedAd"},
             {R"("timestampWhenLivesFull":null)", 7, false, 0, 0, 0, 0, 0, "pd.timestampWhenLivesFull"},
             {R"("timestampPurchasedCoins":false)", 7, false, 0, 0, 0, 0, 0, "pd.timestampPurchasedCoins"},
             {R"("numTimesSeenExplainGiftPopup":true)", 7, false, 0, 0, 0, 0, 0, "pd.numTimesSeenExplainGiftPopup"},
             // Out of range: clamped, never wrapped.
             {R"("numCurrency":4294967486)", 2147483647, false, 0, 0, 0, 0, 0, "pd.numCurrency"},
             {R"("numCurrency":1e30)", 2147483647, false, 0, 0, 0, 0, 0, "pd.numCurrency"},
             {R"("numCurrency":-5)", 0, false, 0, 0, 0, 0, 0, "pd.numCurrency"},
             {R"("numConsecutiveExtraMovesDeclines":-1)", 7, false, 0, 0, 0, 0, 0, "pd.numConsecutiveExtraMovesDeclines"},
             {R"("numTimesSeenExplainGiftPopup":99999999999)", 7, false, 0, 0, 0, 0, 2147483647,
              "pd.numTimesSeenExplainGiftPopup"},
             {R"("timestampWhenLivesFull":1e300)", 7, false, 0, LIVES_LATEST, 0, 0, 0, "pd.timestampWhenLivesFull"},
             {R"("timestampsLastWatchedAd":[9e15,0])", 7, false, double(NOON), 0, 0, 0, 0, "pd.timestampsLastWatchedAd"},
             {R"("timestampPurchasedCoins":9e15)", 7, false, 0, 0, double(NOON), 0, 0, "pd.timestampPurchasedCoins"},
         }) {
        // A coin count of 7 stands beside every other member.
        const bool coinsUnderTest = std::string(c.member).find("numCurrency") != std::string::npos;
        // The extra coin count shows that a faulty member does not stop the others from being
        // read: 7 must arrive even when its neighbour is refused.
        const std::string json = std::string("{") + c.member + (coinsUnderTest ? "" : R"(,"numCurrency":7)") + "}";
        zintaro::game::settings::SavedRecord::Faults faults;
        PlayerData p(nullptr, nullptr);
        p.restoreFrom(Value::parse(json), &faults);
        EXPECT_EQ(p.numCurrency(), c.coins) << json;
        EXPECT_EQ(p.hasInfiniteLives(), c.infinite) << json;
        EXPECT_EQ(p.getTimestampLastWatchedAd(0), c.optInAd) << json;
        EXPECT_EQ(p.getTimestampLastWatchedAd(1), double(NOON)) << json;  // a restore always blocks interstitials
        EXPECT_EQ(p.timestampWhenLivesFull(), c.livesFull) << json;
        EXPECT_EQ(p.timestampPurchasedCoins(), c.purchased) << json;
        EXPECT_EQ(p.numConsecutiveExtraMovesDeclines(), c.declines) << json;
        EXPECT_EQ(p.numTimesSeenExplainGiftPopup(), c.seen) << json;
        if (*c.fault) {
            ASSERT_EQ(faults.size(), 1u) << json;
            EXPECT_EQ(faults[0].member, c.fault) << json;
        } else {
            // The streamed text is evaluated only when the check fails, so faults[0] is not
            // touched while the list is empty.
            EXPECT_TRUE(faults.empty()) << json << " -> " << faults[0].member << " " << faults[0].problem;
        }
    }
    zintaro::game::settings::SavedRecord::Faults faults;
    PlayerData p(nullptr, nullptr);
    // A record that is no object gives one fault for the whole, named "pd", and the player keeps
    // its starting values.
    p.restoreFrom(Value::parse("[1]"), &faults);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0].member, "pd");
    EXPECT_EQ(p.numCurrency(), 190);
}

TEST_F(PlayerDataTest, CoinsStopAtTheLargestBalance) {
    player.restoreFrom(Value::parse(R"({"numCurrency":2147483000})"));
    // The sum would be 2147495500, which is 11853 above the largest 32-bit signed value. The
    // balance stops at that value instead of overflowing, and spending works from there as usual.
    player.onPlayerEarnCurrencyFromPurchase(12500);
    EXPECT_EQ(player.numCurrency(), 2147483647);
    player.onPlayerEarnCurrencyFromOptInAd();
    EXPECT_EQ(player.numCurrency(), 2147483647);
    player.onBuyExtraMoves();
    EXPECT_EQ(player.numCurrency(), 2147483647 - 99);
}

TEST_F(PlayerDataTest, APurchaseIsCreditedOncePerKeyAndTheKeysAreSaved) {
    EXPECT_TRUE(player.onPlayerEarnCurrencyFromPurchase(100, "key-a"));
    // A repeated key returns false and pays nothing, so the total counts key-a once: 190 + 100 +
    // 600 + 100 = 990.
    EXPECT_FALSE(player.onPlayerEarnCurrencyFromPurchase(100, "key-a")) << "the same purchase again";
    EXPECT_TRUE(player.onPlayerEarnCurrencyFromPurchase(600, "key-b"));
    EXPECT_TRUE(player.onPlayerEarnCurrencyFromPurchase(100)) << "without a key nothing is remembered";
    EXPECT_EQ(player.numCurrency(), 190 + 100 + 600 + 100);
    const Value saved = player.getAsObject();
    EXPECT_EQ(saved["grantedPurchases"], Value::list({"key-a", "key-b"}));

    PlayerData restored(nullptr, nullptr);
    restored.restoreFrom(saved);
    EXPECT_TRUE(restored.hasGrantedPurchase("key-a"));
    EXPECT_FALSE(restored.onPlayerEarnCurrencyFromPurchase(100, "key-b")) << "kept across a restart";
    EXPECT_EQ(restored.numCurrency(), 990);
    EXPECT_FALSE(restored.hasGrantedPurchase(""));
}

// Unlike the pair of ad times, this list is read entry by entry: unreadable entries are dropped
// and reported, and the readable keys around them stay. An absent list is not a fault.
TEST_F(PlayerDataTest, PurchaseKeysThatCannotBeReadAreFaults) {
    struct Case {
        const char* json;
        std::vector<std::string> keys;
        bool fault;
    };
    const Case cases[] = {
        {R"({"grantedPurchases":["a","b"]})", {"a", "b"}, false},
        {R"({"grantedPurchases":["a",7,null,"b"]})", {"a", "b"}, true},
        {R"({"grantedPurchases":"a"})", {}, true},
        {R"({})", {}, false},
    };
    for (const auto& c : cases) {
        zintaro::game::settings::SavedRecord::Faults faults;
        PlayerData p(nullptr, nullptr);
        p.restoreFrom(Value::parse(c.json), &faults);
        for (const auto& k : c.keys) EXPECT_TRUE(p.hasGrantedPurchase(k)) << c.json;
        EXPECT_EQ(!faults.empty(), c.fault) << c.json;
        if (c.fault) {
            EXPECT_EQ(faults[0].member, "pd.grantedPurchases");
        }
    }
}

TEST_F(PlayerDataTest, EveryPurchaseKeyIsKeptForGood) {
    PlayerData many(nullptr, nullptr);
    // The count is large so that any cap on the remembered keys would push out k0, and its
    // purchase could then be credited a second time.
    for (int i = 0; i < 5000; ++i) many.onPlayerEarnCurrencyFromPurchase(1, "k" + std::to_string(i));
    EXPECT_FALSE(many.onPlayerEarnCurrencyFromPurchase(100, "k0")) << "the first key still refuses its purchase";
    const Value saved = many.getAsObject();
    ASSERT_EQ(saved["grantedPurchases"].size(), 5000u);
    EXPECT_EQ(saved["grantedPurchases"].at(0), Value("k0")) << "saved in the order granted";

    PlayerData restored(nullptr, nullptr);
    // Loaded keys are added behind those already held, and a key that appears twice is kept once.
    // Replacing the held keys would let a purchase granted before the load be paid again.
    restored.onPlayerEarnCurrencyFromPurchase(1, "granted-before-the-load");
    restored.restoreFrom(Value::parse(R"({"grantedPurchases":["k0","k1","k0",""]})"));
    EXPECT_TRUE(restored.hasGrantedPurchase("k0"));
    EXPECT_TRUE(restored.hasGrantedPurchase("granted-before-the-load")) << "a load forgets no key";
    EXPECT_EQ(restored.getAsObject()["grantedPurchases"], Value::list({"granted-before-the-load", "k0", "k1"}));
}
