/*
 * Follows one rewarded ad from its start to its payment or its end. begin() creates the watch,
 * which pauses the sounds and registers for four ad events on the bus; these move it from Showing
 * to Ended, or to StoppedUnpaid, from which a late confirmation can still pay. The bus listeners
 * own the watch, so it outlives the caller's pointer until they are removed. Only the newest watch
 * acts on events, an older one ends itself at the next event it receives.
 */
#include "zintaro/ui/shop/RewardedAdWatch.h"

#include <array>
#include <string_view>

#include "core/ads/IAdMediator.h"
#include "core/analytic/IAnalyticManager.h"
#include "core/app/IApplicationContext.h"
#include "core/eventbus/IQovEventBus.h"
#include "core/sounds/ISoundManager.h"
#include "zintaro/game/settings/DataAccessor.h"

namespace zintaro::ui::shop {

namespace {
using game::settings::DataAccessor;
using platform::events::Event;

// Used both to add and to remove the listeners, so the two stay matched. The dispatch in listen()
// treats whatever is not one of the first three as a confirmed reward, so a new entry needs its
// own branch there.
constexpr std::array<std::string_view, 4> AD_EVENTS{RewardedAdWatch::AD_CLICKED, RewardedAdWatch::AD_FAILED,
                                                    RewardedAdWatch::AD_STOPPED, RewardedAdWatch::AD_REWARD_CONFIRMED};

constexpr const char* PAGE_AD_OPT_IN_START = "AdOptInStart";
constexpr const char* PAGE_AD_OPT_IN_FAILED = "AdOptInFailed";
constexpr const char* PAGE_AD_OPT_IN_CANCEL_OR_QUIT = "AdOptInCancelOrQuit";
constexpr const char* AD_DIMENSIONS = "Fullscreen";
constexpr const char* AD_CLICK_NAME = "OptInAd";
constexpr const char* AD_IMPRESSION_NAME = "OptIn";
}  // namespace

// Done in two steps because the listeners need a shared pointer to the watch, which its
// constructor cannot supply. Without a bus only the returned pointer keeps the watch alive.
std::shared_ptr<RewardedAdWatch> RewardedAdWatch::begin(core::app::IApplicationContext& context,
                                                        std::function<void()> onPaid) {
    auto watch = std::make_shared<RewardedAdWatch>(context, std::move(onPaid));
    watch->listen(watch);
    return watch;
}

// Taking the next generation number makes the earlier watches stale: if the last one holds 4, this
// one takes 5, and the older one sees that 4 is no longer the latest.
RewardedAdWatch::RewardedAdWatch(core::app::IApplicationContext& context, std::function<void()> onPaid)
    : _bus(context.getRealization<core::eventbus::IQovEventBus>()),
      _analytics(context.getRealization<core::analytic::IAnalyticManager>()),
      _sounds(context.getRealization<core::sounds::ISoundManager>()),
      _onPaid(std::move(onPaid)),
      _generation(++_latest) {
    if (_analytics) _analytics->pageView(PAGE_AD_OPT_IN_START);
    if (_sounds) _sounds->pauseAllSounds(core::sounds::ISoundManager::TYPE_ALL);
    _soundsPaused = true;
}

void RewardedAdWatch::listen(const std::shared_ptr<RewardedAdWatch>& self) {
    if (!_bus) return;
    _listening = true;
    // Each listener holds the watch: it lives while it listens.
    for (std::string_view type : AD_EVENTS)
        _bus->addEventListener(type, _key, [self, type](Event&) {
            if (!self->current()) return;
            if (type == AD_CLICKED) self->onClicked();
            else if (type == AD_FAILED) self->onFailed();
            else if (type == AD_STOPPED) self->onStopped();
            else self->onRewardConfirmed();
        });
}

// Called from within a dispatch of the bus only: the bus is there, and the
// listeners (which hold this) are let go once the dispatch is over.
void RewardedAdWatch::stopListening() {
    if (!_listening || !_bus) return;
    _listening = false;
    for (std::string_view type : AD_EVENTS) _bus->removeEventListener(type, _key);
}

// More than a test: a watch that has been superseded is ended here, with its sounds resumed and
// its listeners removed.
bool RewardedAdWatch::current() {
    if (_state == State::Ended) return false;
    if (_generation == _latest) return true;
    _state = State::Ended;
    resumeSounds();
    stopListening();
    return false;
}

// For a caller that goes away during the ad. Only the callback is dropped; the watch keeps
// listening, so the player is still paid.
void RewardedAdWatch::detach() {
    _onPaid = nullptr;
    resumeSounds();
}

void RewardedAdWatch::resumeSounds() {
    // Several paths lead here for the same ad, and the flag lets only the first one resume the
    // sounds.
    if (!_soundsPaused) return;
    _soundsPaused = false;
    if (_sounds) _sounds->resumeAllSounds(core::sounds::ISoundManager::TYPE_ALL);
}

// Looks up the provider of the opt-in ad in the mediator's table; no mediator or no entry gives an
// empty name in the reports.
std::string RewardedAdWatch::provider() const {
    core::ads::IAdMediator* mediator = DataAccessor::instance().adMediator();
    if (!mediator) return {};
    const auto& table = mediator->currentAdProvider();
    auto it = table.find(mediator->optInAd());
    return it == table.end() ? std::string() : it->second;
}

void RewardedAdWatch::onClicked() {
    if (_state != State::Showing) return;
    if (_analytics) _analytics->adClick(provider(), AD_DIMENSIONS, AD_CLICK_NAME);
    // A click counts as having watched, so a stop that follows pays without waiting for a
    // confirmation.
    _watched = true;
}

void RewardedAdWatch::onFailed() {
    if (_state != State::Showing) return;
    _state = State::Ended;
    resumeSounds();
    if (_analytics) _analytics->pageView(PAGE_AD_OPT_IN_FAILED);
    stopListening();
}

void RewardedAdWatch::onStopped() {
    if (_state != State::Showing) return;
    resumeSounds();
    if (_watched) {
        pay();
        return;
    }
    // The listeners stay in place here, because the confirmation may come after the stop and must
    // still pay.
    _state = State::StoppedUnpaid;
    if (_analytics) _analytics->pageView(PAGE_AD_OPT_IN_CANCEL_OR_QUIT);
}

// Has no test for Showing, unlike the other handlers, so that it also pays from StoppedUnpaid. A
// watch that has already ended is filtered out by current().
void RewardedAdWatch::onRewardConfirmed() {
    _watched = true;
    resumeSounds();
    pay();
}

// The state changes before the player is paid, so an ad event raised during the payment finds the
// watch ended. The callback is read only after the payment, so a detach() made meanwhile silences
// it, and it runs from a copy, so it may itself call detach().
void RewardedAdWatch::pay() {
    // Once per ad: whatever the ad service reports afterwards is not heeded.
    _state = State::Ended;
    stopListening();
    if (_analytics) _analytics->adImpression(provider(), AD_DIMENSIONS, AD_IMPRESSION_NAME);
    if (auto* player = DataAccessor::instance().playerData()) player->onPlayerEarnCurrencyFromOptInAd();
    _watched = false;
    // The popup may have gone while the coins were paid.
    if (std::function<void()> paid = _onPaid) paid();
}

}  // namespace zintaro::ui::shop
