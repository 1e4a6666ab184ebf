#pragma once
// One rewarded ad of the coin shop, from the ad mediator's yes to the ad's
// end. It pauses the game's sounds and hears the mediator's events on the bus:
// a click ("AdClicked", reported as an ad click) or a confirmed reward make
// the ad count as watched; the stop ("AdStopped") of a watched ad, or a
// confirmation ("RewardConfirmed", also one after an unwatched stop), pays
// the reward once: the ad impression, then 20 coins and the rewarded-ad time
// stamp through the player data. A failure ("AdFailed") ends it unpaid. The
// sounds come back when the ad stops or fails.
//
// The bus's listeners hold the watch, so a reward the ad service confirms is
// paid whatever became of the popup that asked for the ad: a popup that goes
// detaches, and the watch follows its ad to the end alone. Once a newer
// rewarded ad is watched, an older watch still waiting for a late
// confirmation ends at the next event it hears, unpaid.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/events/Event.h"
#include "platform/events/EventDispatcher.h"

namespace core::app {
class IApplicationContext;
}
namespace core::analytic {
class IAnalyticManager;
}
namespace core::eventbus {
class IQovEventBus;
}
namespace core::sounds {
class ISoundManager;
}

namespace zintaro::ui::shop {

class RewardedAdWatch {
public:
    // Showing: the ad is on. StoppedUnpaid: it stopped before a reward was
    // confirmed (a late confirmation still pays). Ended: paid or failed.
    enum class State { Showing, StoppedUnpaid, Ended };

    // The ad mediator's events it hears (general channel, no topic).
    static constexpr std::string_view AD_CLICKED = "AdMediatorEvent.AdClicked";
    static constexpr std::string_view AD_FAILED = "AdMediatorEvent.AdFailed";
    static constexpr std::string_view AD_STOPPED = "AdMediatorEvent.AdStopped";
    static constexpr std::string_view AD_REWARD_CONFIRMED = "AdMediatorEvent.RewardConfirmed";

    // Starts watching the ad the mediator has just agreed to show: the page
    // view "AdOptInStart", the sounds paused. `onPaid` runs after the reward
    // is paid, until detach().
    static std::shared_ptr<RewardedAdWatch> begin(core::app::IApplicationContext& context, std::function<void()> onPaid);

    RewardedAdWatch(core::app::IApplicationContext& context, std::function<void()> onPaid);
    RewardedAdWatch(const RewardedAdWatch&) = delete;
    RewardedAdWatch& operator=(const RewardedAdWatch&) = delete;

    State state() const { return _state; }
    // Whether the running ad counts as watched (false again once paid).
    bool watched() const { return _watched; }
    // The popup that asked for the ad is gone: nothing more is told to it, and
    // the sounds it paused come back now (the game goes on under the ad).
    void detach();

private:
    void listen(const std::shared_ptr<RewardedAdWatch>& self);
    void stopListening();
    // False (and the watch ended) when a newer ad's watch has begun.
    bool current();
    void onClicked();
    void onFailed();
    void onStopped();
    void onRewardConfirmed();
    void pay();
    void resumeSounds();
    std::string provider() const;

    static inline uint64_t _latest = 0;

    core::eventbus::IQovEventBus* _bus = nullptr;
    core::analytic::IAnalyticManager* _analytics = nullptr;
    core::sounds::ISoundManager* _sounds = nullptr;
    std::function<void()> _onPaid;
    platform::events::ListenerKey _key = platform::events::ListenerKey::newToken();
    uint64_t _generation = 0;
    State _state = State::Showing;
    bool _watched = false;
    bool _soundsPaused = false;
    bool _listening = false;
};

}  // namespace zintaro::ui::shop
