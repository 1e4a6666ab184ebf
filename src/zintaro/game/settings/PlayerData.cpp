/*
 * Applies the rules for earning and spending coins, losing and regaining lives, pacing ads and
 * explaining the gift icon. An action changes its fields, asks for a save over the bus and then
 * announces the result, so a save made on request already holds the change. Lives are not stored
 * as a number: only the moment when all of them are back is kept, and the rest is worked out from
 * the wall clock. The lives and ad rules also depend on the highest level index, which is not in
 * the record and has to be set before they are asked.
 */
#include "zintaro/game/settings/PlayerData.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/ads/IAdMediator.h"
#include "core/notifications/INotificationManager.h"
#include "platform/runtime/Clock.h"
#include "zintaro/game/settings/AdTypes.h"
#include "zintaro/game/settings/SavedRecord.h"
#include "zintaro/gameplay/board/events/GameEvent.h"
#include "zintaro/gameplay/board/utils/GameProperties.h"

namespace zintaro::game::settings {
namespace {
using platform::data::Value;

using GP = zintaro::gameplay::board::utils::GameProperties;
using GE = zintaro::gameplay::board::events::GameEvent;
// Held as a double so that dividing by it keeps the fraction, which getNumLivesLeft rounds up.
constexpr double TIME_BETWEEN_REGAIN_LIVES = GP::TIME_BETWEEN_REGAIN_LIVES;
// Rewarded ads are offered once the last unlocked level's index exceeds this.
constexpr int LAST_LEVEL_WITHOUT_OPT_IN_AD = 4;

// Record members.
constexpr const char* NUM_CURRENCY = "numCurrency";
constexpr const char* HAS_INFINITE_LIVES = "hasInfiniteLives";
constexpr const char* TIMESTAMPS_LAST_WATCHED_AD = "timestampsLastWatchedAd";
constexpr const char* TIMESTAMP_WHEN_LIVES_FULL = "timestampWhenLivesFull";
constexpr const char* TIMESTAMP_PURCHASED_COINS = "timestampPurchasedCoins";
constexpr const char* NUM_CONSECUTIVE_DECLINES = "numConsecutiveExtraMovesDeclines";
constexpr const char* NUM_TIMES_SEEN_EXPLAIN_GIFT = "numTimesSeenExplainGiftPopup";
constexpr const char* GRANTED_PURCHASES = "grantedPurchases";

// A balance plus a change, held within what the balance can count (never wrapped).
int changedBalance(int balance, int change) {
    // The sum is made in 64 bits because int overflow is undefined. For example, 2147483647 plus
    // 100 stays at 2147483647. The lower limit is that of int, not zero.
    return int(std::clamp<int64_t>(int64_t(balance) + change, std::numeric_limits<int>::min(),
                                   std::numeric_limits<int>::max()));
}
}  // namespace

PlayerData::PlayerData(BusSend bus, core::ads::IAdMediator* adMediator)
    : _bus(std::move(bus)), _adMediator(adMediator), _numCurrency(GP::HARD_CURRENCY_STARTING_VALUE) {}

// Wall-clock time, in epoch milliseconds, keeps saved moments comparable after a restart, so lives
// come back while the game is closed.
double PlayerData::now() const { return double(platform::runtime::wallClock().nowEpochMs()); }

void PlayerData::requestSave() {
    if (_bus) _bus(GE::REQUEST_SAVE_DATA, Value());
}

void PlayerData::setNumCurrency(int coins) {
    _numCurrency = coins;
    dispatchEventWith(GE::NUM_COINS_CHANGED);
}

bool PlayerData::hasEnoughCurrencyToBuyMoreMoves() const {
    return _numCurrency >= GP::HARD_CURRENCY_COST_FOR_EXTRA_MOVES;
}

bool PlayerData::hasEnoughCurrencyToRefillLives() const {
    return _numCurrency >= GP::HARD_CURRENCY_COST_FOR_REFILL_LIVES;
}

bool PlayerData::hasGrantedPurchase(const std::string& purchaseKey) const {
    // An empty key never counts as granted, so purchases without a key are credited on each call.
    return !purchaseKey.empty() && _grantedKeys.count(purchaseKey) > 0;
}

bool PlayerData::onPlayerEarnCurrencyFromPurchase(int coins, const std::string& purchaseKey) {
    if (hasGrantedPurchase(purchaseKey)) return false;
    if (!purchaseKey.empty()) {
        // Kept before the coins are added, so the save they ask for holds both.
        _grantedPurchases.push_back(purchaseKey);
        _grantedKeys.insert(purchaseKey);
    }
    setNumCurrency(changedBalance(_numCurrency, coins));
    // Starts the pause in interstitials that follows a purchase; set before the save request so
    // that the record includes it.
    _timestampPurchasedCoins = now();
    requestSave();
    if (_bus) _bus(GE::PLAYER_JUST_EARNED_CURRENCY_FROM_PURCHASE, Value());
    return true;
}

void PlayerData::onPlayerEarnCurrencyFromOptInAd() {
    setNumCurrency(changedBalance(_numCurrency, GP::HARD_CURRENCY_EARN_FOR_OPT_IN_AD));
    _timestampsLastWatchedAd[AdTypes::OPT_IN] = now();
    requestSave();
    if (_bus) _bus(GE::PLAYER_JUST_EARNED_CURRENCY_FROM_OPT_IN_AD, Value());
}

// Takes the price without testing the balance, so hasEnoughCurrencyToBuyMoreMoves has to be asked
// first. Buying also ends the run of declines that onDeclineExtraMoves counts.
void PlayerData::onBuyExtraMoves() {
    setNumCurrency(changedBalance(_numCurrency, -GP::HARD_CURRENCY_COST_FOR_EXTRA_MOVES));
    _numConsecutiveExtraMovesDeclines = 0;
    requestSave();
    if (!_bus) return;
    _bus(GE::ADD_EXTRA_MOVES, Value::map({{"moves", GP::EXTRA_MOVES_EARN_FOR_HARD_CURRENCY}}));
    _bus(GE::EXTRA_MOVES_BUY_SUCCESS, Value::map({{"moves", GP::EXTRA_MOVES_EARN_FOR_HARD_CURRENCY}}));
}

void PlayerData::buyRefillLives() {
    setNumCurrency(changedBalance(_numCurrency, -GP::HARD_CURRENCY_COST_FOR_REFILL_LIVES));
    // A full moment of now leaves no life missing, so the count is at its maximum at once and the
    // pending notification has no purpose.
    _timestampWhenLivesFull = now();
    if (_notifications)
        _notifications->cancelNotificationById(core::notifications::INotificationManager::NOTIFICATION_LIVESAREFULL_ID);
    requestSave();
    if (_bus) _bus(GE::PLAYER_JUST_REFILLED_LIVES, Value());
}

bool PlayerData::isLivesSystemActive() const { return _highestLevelCompleted > GP::LAST_LEVEL_WITH_UNLIMITED_LIVES; }

int PlayerData::getNumLivesLeft() const {
    if (!isLivesSystemActive() || _hasInfiniteLives) return GP::MAX_LIVES;
    // Each started interval counts as a missing life. With 5 lives at most and the full moment 1.5
    // intervals ahead, 1.5 rounds up to 2 and 3 lives are left. A moment in the past gives zero or
    // less, which the clamp turns into full lives.
    const double missing = std::ceil((_timestampWhenLivesFull - now()) / TIME_BETWEEN_REGAIN_LIVES);
    return int(std::clamp(double(GP::MAX_LIVES) - missing, 0.0, double(GP::MAX_LIVES)));
}

void PlayerData::loseALife() {
    if (!isLivesSystemActive() || _hasInfiniteLives) return;
    const double t = now();
    // With full lives the clock starts from now; otherwise one more interval is queued behind
    // those already running. Adding to a moment long past could leave it in the past, and the lost
    // life would cost nothing.
    if (_timestampWhenLivesFull < t)
        _timestampWhenLivesFull = t + TIME_BETWEEN_REGAIN_LIVES;
    else
        _timestampWhenLivesFull += TIME_BETWEEN_REGAIN_LIVES;
    updateLivesFullNotification();
    requestSave();
}

// Brings the full moment forward by one interval per life. It may end up in the past, which reads
// as full lives and cancels the notification.
void PlayerData::addLives(int n) {
    _timestampWhenLivesFull -= double(n) * TIME_BETWEEN_REGAIN_LIVES;
    updateLivesFullNotification();
    requestSave();
}

double PlayerData::getTimeUntilNextLife() const {
    const double d = _timestampWhenLivesFull - now();
    if (d <= 0) return 0;
    // The remainder is the part of the current interval still to run. With 10-minute intervals and
    // 25 minutes until full, 5 minutes are left; at exactly 20 minutes the remainder is 0 and a
    // whole interval is reported.
    double left = std::fmod(d, TIME_BETWEEN_REGAIN_LIVES);
    if (left == 0) left = TIME_BETWEEN_REGAIN_LIVES;  // a whole life is still pending
    // Rounded up to whole seconds, so 1200 ms gives 2000 and a countdown does not reach zero
    // early.
    return std::ceil(left / 1000) * 1000;
}

// Stores 0, which reads as full, when lives are infinite or the level index has not yet activated
// the lives system. The index must therefore be set before a moment is passed in.
void PlayerData::setTimestampWhenLivesFull(double moment) {
    if (_hasInfiniteLives)
        _timestampWhenLivesFull = 0;
    else
        _timestampWhenLivesFull = isLivesSystemActive() ? moment : 0;
    requestSave();
}

void PlayerData::updateLivesFullNotification() {
    if (!_notifications) return;
    const double t = now();
    if (_timestampWhenLivesFull < t)
        _notifications->cancelNotificationById(core::notifications::INotificationManager::NOTIFICATION_LIVESAREFULL_ID);
    else
        _notifications->scheduleLivesAreFullNotification((_timestampWhenLivesFull - t) / 1000);
}

bool PlayerData::canWatchOptInAd() const {
    if (ALWAYS_SHOW_ADS) return true;
    if (_highestLevelCompleted <= LAST_LEVEL_WITHOUT_OPT_IN_AD) return false;
    if (now() < _timestampsLastWatchedAd[AdTypes::OPT_IN] + GP::AD_INTERVAL_OPT_IN) return false;
    // Without a mediator no rewarded ad is offered, while canWatchInterstitialAd lets a missing
    // mediator pass.
    return _adMediator != nullptr && _adMediator->checkOptInAdAvailability();
}

bool PlayerData::canWatchInterstitialAd() const {
    if (ALWAYS_SHOW_ADS) return true;
    if (_highestLevelCompleted < GP::LEVEL_ZONES[0]) return false;
    const double t = now();
    if (t < _timestampsLastWatchedAd[AdTypes::INTERSTITIAL] + GP::AD_INTERVAL_INTERSTITIAL) return false;
    if (t < _timestampPurchasedCoins + GP::AD_INTERVAL_INTERSTITIAL_AFTER_COIN_PURCHASE) return false;
    if (_adMediator && !_adMediator->checkInterstitialAdAvailability()) return false;
    return true;
}

void PlayerData::onPlayerWatchInterstitialAd() {
    _timestampsLastWatchedAd[AdTypes::INTERSTITIAL] = now();
    requestSave();
}

double PlayerData::getTimestampLastWatchedAd(int adType) const {
    // A type outside the two slots gives 0, the same as an ad never watched.
    return adType >= 0 && adType < 2 ? _timestampsLastWatchedAd[size_t(adType)] : 0;
}

bool PlayerData::onDeclineExtraMoves(bool giftIconShowing) {
    // Declines count only while the gift icon is showing; otherwise nothing changes and no save is
    // requested.
    if (!giftIconShowing) return false;
    ++_numConsecutiveExtraMovesDeclines;
    bool show = false;
    // The first counted decline shows the explanation at once, and later ones wait for a full run.
    // If the threshold were 3, a new player would see it on declines 1, 4 and 7, as each showing
    // restarts the count.
    if (_numTimesSeenExplainGiftPopup == 0 ||
        _numConsecutiveExtraMovesDeclines >= GP::NUM_CONSECUTIVE_EXTRA_MOVE_DECLINES_TO_SHOW_MESSAGE) {
        _numConsecutiveExtraMovesDeclines = 0;
        ++_numTimesSeenExplainGiftPopup;
        show = true;
    }
    requestSave();
    return show;
}

// Member names and value forms must match what restoreFrom reads, or a saved value is lost on
// loading.
Value PlayerData::getAsObject() const {
    Value record = Value::map({
        {NUM_CURRENCY, _numCurrency},
        {HAS_INFINITE_LIVES, _hasInfiniteLives},
        {TIMESTAMPS_LAST_WATCHED_AD, Value::list({SavedRecord::number(_timestampsLastWatchedAd[0]),
                                                  SavedRecord::number(_timestampsLastWatchedAd[1])})},
        {TIMESTAMP_WHEN_LIVES_FULL, SavedRecord::number(_timestampWhenLivesFull)},
        {TIMESTAMP_PURCHASED_COINS, SavedRecord::number(_timestampPurchasedCoins)},
        {NUM_CONSECUTIVE_DECLINES, _numConsecutiveExtraMovesDeclines},
        {NUM_TIMES_SEEN_EXPLAIN_GIFT, _numTimesSeenExplainGiftPopup},
    });
    // Written once a purchase has been credited.
    if (!_grantedPurchases.empty()) {
        platform::data::List keys;
        for (const auto& k : _grantedPurchases) keys.emplace_back(k);
        record[GRANTED_PURCHASES] = Value(std::move(keys));
    }
    return record;
}

void PlayerData::restoreFrom(const Value& record, SavedRecord::Faults* faults) {
    if (record.isNull()) return;
    SavedRecord::Reader pd(record, "pd", faults);
    // The reader has already noted the fault. Leaving here also skips the interstitial block at
    // the end.
    if (!pd.isObject()) return;
    const double t = now();
    // lowest() is the most negative double, so past moments have no lower limit; min() would be
    // the smallest positive one.
    constexpr double EARLIEST = std::numeric_limits<double>::lowest();
    const auto text = [](double v) { return SavedRecord::number(v).dump(); };
    if (auto coins = pd.count(NUM_CURRENCY, 0, std::numeric_limits<int>::max(), std::to_string(_numCurrency)))
        setNumCurrency(int(*coins));
    if (auto infinite = pd.flag(HAS_INFINITE_LIVES, _hasInfiniteLives ? "true" : "false")) _hasInfiniteLives = *infinite;
    // Moments of things that happened lie in the past; the lives are full again
    // at the latest once every life has come back.
    if (auto times = pd.numbers(TIMESTAMPS_LAST_WATCHED_AD, 2, EARLIEST, t,
                                "[" + text(_timestampsLastWatchedAd[0]) + "," + text(_timestampsLastWatchedAd[1]) + "]"))
        _timestampsLastWatchedAd = {(*times)[0], (*times)[1]};
    // With 5 lives and 30-minute intervals, the moment may lie at most 150 minutes ahead. A record
    // written while the clock ran fast therefore cannot keep the player waiting longer than that.
    if (auto full = pd.number(TIMESTAMP_WHEN_LIVES_FULL, EARLIEST, t + GP::MAX_LIVES * TIME_BETWEEN_REGAIN_LIVES,
                              text(_timestampWhenLivesFull)))
        _timestampWhenLivesFull = *full;
    if (auto bought = pd.number(TIMESTAMP_PURCHASED_COINS, EARLIEST, t, text(_timestampPurchasedCoins)))
        _timestampPurchasedCoins = *bought;
    if (auto declines = pd.count(NUM_CONSECUTIVE_DECLINES, 0, std::numeric_limits<int>::max(),
                                 std::to_string(_numConsecutiveExtraMovesDeclines)))
        _numConsecutiveExtraMovesDeclines = int(*declines);
    if (auto seen = pd.count(NUM_TIMES_SEEN_EXPLAIN_GIFT, 0, std::numeric_limits<int>::max(),
                             std::to_string(_numTimesSeenExplainGiftPopup)))
        _numTimesSeenExplainGiftPopup = int(*seen);
    // The set decides whether a key is new and only then is it appended to the list, so the two
    // hold the same keys and a repeated one is kept once.
    if (auto keys = pd.texts(GRANTED_PURCHASES, std::to_string(_grantedPurchases.size()) + " purchase keys")) {
        // Added to the keys already known: a granted key is never forgotten.
        for (std::string& key : *keys)
            if (!key.empty() && _grantedKeys.insert(key).second) _grantedPurchases.push_back(std::move(key));
    }
    // Has to follow the list restored above, since it replaces the saved moment in this slot.
    _timestampsLastWatchedAd[AdTypes::INTERSTITIAL] = t;
}

}  // namespace zintaro::game::settings
