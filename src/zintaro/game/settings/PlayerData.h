#pragma once
// The player's purse and the rules that spend it: coins, lives with their
// regeneration clock, extra moves, refills, ad pacing and the gift-icon counter.
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/data/Value.h"
#include "platform/events/EventDispatcher.h"
#include "zintaro/game/settings/SavedRecord.h"

namespace core::ads {
class IAdMediator;
}
namespace core::notifications {
class INotificationManager;
}

namespace zintaro::game::settings {

class PlayerData : public platform::events::EventDispatcher {
public:
    // Sends a scene event (type, data) on the event bus, without a topic.
    using BusSend = std::function<void(std::string_view type, const platform::data::Value& data)>;

    static constexpr bool ALWAYS_SHOW_ADS = false;

    PlayerData(BusSend bus, core::ads::IAdMediator* adMediator);

    // Coins. Every write dispatches "numCoinsChanged" on this object.
    int numCurrency() const { return _numCurrency; }
    void setNumCurrency(int coins);
    bool hasEnoughCurrencyToBuyMoreMoves() const;
    bool hasEnoughCurrencyToRefillLives() const;
    // Adds the coins of a bought pack. With a purchase key (the digest of the
    // store's purchase token) a purchase is credited once: the key is kept for
    // good in the saved record with the coins, and a key already kept credits
    // nothing (false), however many purchases came since.
    bool onPlayerEarnCurrencyFromPurchase(int coins, const std::string& purchaseKey = {});
    bool hasGrantedPurchase(const std::string& purchaseKey) const;
    void onPlayerEarnCurrencyFromOptInAd();
    void onBuyExtraMoves();
    void buyRefillLives();

    // Lives.
    bool isLivesSystemActive() const;
    bool hasInfiniteLives() const { return _hasInfiniteLives; }
    int getNumLivesLeft() const;
    void loseALife();
    void addLives(int n);
    // Milliseconds until the next life comes back, rounded up to whole seconds;
    // 0 only while the lives are full.
    double getTimeUntilNextLife() const;
    double timestampWhenLivesFull() const { return _timestampWhenLivesFull; }
    void setTimestampWhenLivesFull(double moment);

    // Ads.
    bool canWatchOptInAd() const;
    bool canWatchRescueLivesAd() const { return canWatchOptInAd(); }
    bool canWatchRescueMovesAd() const { return canWatchOptInAd(); }
    bool canWatchInterstitialAd() const;
    void onPlayerWatchInterstitialAd();
    double getTimestampLastWatchedAd(int adType) const;
    core::ads::IAdMediator* adMediator() const { return _adMediator; }
    void setAdMediator(core::ads::IAdMediator* mediator) { _adMediator = mediator; }
    double timestampPurchasedCoins() const { return _timestampPurchasedCoins; }
    void setTimestampPurchasedCoins(double moment) { _timestampPurchasedCoins = moment; }

    // Index of the last unlocked level, written by the level grid; not stored.
    int highestLevelCompleted() const { return _highestLevelCompleted; }
    void setHighestLevelCompleted(int index) { _highestLevelCompleted = index; }

    // The gift explanation: true when it is to be shown for this decline.
    bool onDeclineExtraMoves(bool giftIconShowing);
    int numConsecutiveExtraMovesDeclines() const { return _numConsecutiveExtraMovesDeclines; }
    int numTimesSeenExplainGiftPopup() const { return _numTimesSeenExplainGiftPopup; }

    // Where the lives-full notification goes; none on devices without one.
    void setNotificationManager(core::notifications::INotificationManager* manager) { _notifications = manager; }

    // The "pd" member of the saved record.
    platform::data::Value getAsObject() const;
    // Restores from the "pd" member member by member: an absent member or one
    // of the wrong type keeps its value, a count or moment out of range is
    // clamped (coins and counts to 0..2^31-1, moments of past events to now, the
    // lives-full moment to all lives missing); each fault is added to `faults`.
    // Blocks interstitials for their interval from now.
    void restoreFrom(const platform::data::Value& record, SavedRecord::Faults* faults = nullptr);

private:
    double now() const;
    void updateLivesFullNotification();
    void requestSave();

    BusSend _bus;
    core::ads::IAdMediator* _adMediator;
    core::notifications::INotificationManager* _notifications = nullptr;
    bool _hasInfiniteLives = false;
    int _numCurrency;
    std::array<double, 2> _timestampsLastWatchedAd{0, 0};
    double _timestampWhenLivesFull = 0;
    double _timestampPurchasedCoins = 0;
    int _highestLevelCompleted = 0;
    int _numConsecutiveExtraMovesDeclines = 0;
    int _numTimesSeenExplainGiftPopup = 0;
    std::vector<std::string> _grantedPurchases;  // in the order granted, as saved
    std::unordered_set<std::string> _grantedKeys;
};

}  // namespace zintaro::game::settings
