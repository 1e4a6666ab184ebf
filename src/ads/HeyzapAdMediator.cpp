/*
 * Decides whether an ad placement may show, passes fetch and show requests to the ad provider, and
 * translates the provider's events for the event bus. Both constructors end in setUp, which resets
 * the time of the last show and subscribes to the provider. showAd writes that time, and the
 * availability checks only read it, so asking never uses up a turn. destroy unsubscribes and drops
 * the provider pointer, after which the checks and showAd return false and the preloads do
 * nothing.
 */
#include "ads/HeyzapAdMediator.h"

#include <array>

#include "ads/AdMediatorEvent.h"
#include "core/ads/heyzap/HeyzapConstants.h"
#include "core/ads/heyzap/IHeyzapProvider.h"
#include "core/ads/heyzap/event/HeyzapAdEvent.h"
#include "core/analytic/IAnalyticManager.h"
#include "core/app/IApplicationContext.h"
#include "core/eventbus/IQovEventBus.h"
#include "platform/log/Log.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/PlayEvents.h"
#include "zintaro/analytics/AnalyticsTags.h"

namespace ads {
namespace {
using core::ads::heyzap::HeyzapConstants;
using core::ads::heyzap::event::HeyzapAdEvent;
constexpr const char* LOG = "ads";

// Everything subscribed to in setUp. Six of these twelve have a translation in mediatorType; the
// other six, such as a failed fetch, reach onProviderEvent and stop there.
constexpr std::array<std::string_view, 12> PROVIDER_EVENTS = {
    HeyzapAdEvent::EVENT_DID_CLICK,      HeyzapAdEvent::EVENT_DID_FAIL,         HeyzapAdEvent::EVENT_DID_HIDE,
    HeyzapAdEvent::EVENT_DID_SHOW,       HeyzapAdEvent::EVENT_FETCH_FAILED,     HeyzapAdEvent::EVENT_IS_AVAILABLE,
    HeyzapAdEvent::EVENT_IS_COMPLETED,   HeyzapAdEvent::EVENT_IS_INCOMPLETED,   HeyzapAdEvent::EVENT_ON_AUDIO_FINISHED,
    HeyzapAdEvent::EVENT_ON_AUDIO_STARTED, HeyzapAdEvent::EVENT_ON_ERROR,       HeyzapAdEvent::EVENT_ON_LOADED};

// Returns an empty view for a type that has no counterpart on the bus; onProviderEvent takes that
// as the sign to drop the event.
std::string_view mediatorType(std::string_view providerType) {
    if (providerType == HeyzapAdEvent::EVENT_DID_CLICK) return AdMediatorEvent::EVENT_AD_CLICKED;
    if (providerType == HeyzapAdEvent::EVENT_DID_FAIL) return AdMediatorEvent::EVENT_AD_FAILED;
    if (providerType == HeyzapAdEvent::EVENT_ON_LOADED) return AdMediatorEvent::EVENT_READY;
    if (providerType == HeyzapAdEvent::EVENT_IS_COMPLETED) return AdMediatorEvent::EVENT_REWARD_CONFIRM;
    if (providerType == HeyzapAdEvent::EVENT_DID_SHOW) return AdMediatorEvent::EVENT_AD_STARTED;
    if (providerType == HeyzapAdEvent::EVENT_DID_HIDE) return AdMediatorEvent::EVENT_AD_STOPPED;
    return {};
}

// Any name other than the interstitial one counts as incentivized, including a name this class
// does not define.
int32_t typeOf(const std::string& placement) {
    return placement == HeyzapAdMediator::INTERSTITIAL_AD ? HeyzapConstants::AD_TYPE_INTERSTITIAL
                                                          : HeyzapConstants::AD_TYPE_INCENTIVIZED;
}
}  // namespace

// Inside a constructor the virtual call runs this class's own initialize, even when the object is
// of a derived class.
HeyzapAdMediator::HeyzapAdMediator(core::app::IApplicationContext& context) { initialize(context); }

HeyzapAdMediator::HeyzapAdMediator(core::eventbus::IQovEventBus* eventBus, core::analytic::IAnalyticManager* analyticManager,
                                   core::ads::heyzap::IHeyzapProvider* provider)
    : _eventBus(eventBus), _analyticManager(analyticManager), _hap(provider) {
    setUp();
}

// The provider is not owned and may live longer, so it must not keep a listener that points to a
// destroyed mediator.
HeyzapAdMediator::~HeyzapAdMediator() { destroy(); }

void HeyzapAdMediator::initialize(core::app::IApplicationContext& context) {
    _context = &context;
    _eventBus = context.getRealization<core::eventbus::IQovEventBus>();
    _analyticManager = context.getRealization<core::analytic::IAnalyticManager>();
    _hap = context.getRealization<core::ads::heyzap::IHeyzapProvider>();
    setUp();
}

void HeyzapAdMediator::setUp() {
    // Zero stands for no show yet. Measured from the epoch the gap is then far over AD_GAP_MS, so
    // the first request passes.
    _lastShowTime = 0;
    _currentAdProvider = {{OPT_IN_AD, AD_PROVIDER_NAME}, {RESCUE_LIVES_AD, AD_PROVIDER_NAME}, {RESCUE_MOVES_AD, AD_PROVIDER_NAME}};
    if (!_hap) {
        platform::log::error(LOG, "there is no ad provider: no ad is shown");
        return;
    }
    // Each listener is registered with this object as its owner, which lets destroy remove them
    // all in one call.
    for (auto type : PROVIDER_EVENTS) _hap->addEventListener(type, this, &HeyzapAdMediator::onProviderEvent);
}

// May run more than once: the destructor calls it again after an explicit call, and the null
// pointer makes the second run do nothing.
void HeyzapAdMediator::destroy() {
    if (_hap) _hap->removeListenersOf(this);
    _hap = nullptr;
}

void HeyzapAdMediator::preloadOptInAd() {
    if (_hap) _hap->fetch(HeyzapConstants::AD_TYPE_INCENTIVIZED, std::string(OPT_IN_AD));
}

void HeyzapAdMediator::preloadInterstitialAd() {
    if (_hap) _hap->fetch(HeyzapConstants::AD_TYPE_INTERSTITIAL, std::string(INTERSTITIAL_AD));
}

void HeyzapAdMediator::preloadRescueLivesAd() {
    if (_hap) _hap->fetch(HeyzapConstants::AD_TYPE_INCENTIVIZED, std::string(RESCUE_LIVES_AD));
}

// The gap must be exceeded, not just reached. With a last show at 1000000, a request at 1060000 is
// refused and one at 1060001 passes.
bool HeyzapAdMediator::gapPassed() const {
    const int64_t now = platform::runtime::wallClock().nowEpochMs();
    // A clock set back behind the last show: the gap is taken as passed.
    return now < _lastShowTime || now - _lastShowTime > AD_GAP_MS;
}

bool HeyzapAdMediator::check(int32_t adType, const std::string& placement) {
    return _hap && _hap->isAvailable(adType, placement) && gapPassed();
}

bool HeyzapAdMediator::checkOptInAdAvailability() { return check(HeyzapConstants::AD_TYPE_INCENTIVIZED, OPT_IN_AD); }

bool HeyzapAdMediator::checkInterstitialAdAvailability() {
    return check(HeyzapConstants::AD_TYPE_INTERSTITIAL, INTERSTITIAL_AD);
}

bool HeyzapAdMediator::checkRescueLivesAdAvailability() {
    return check(HeyzapConstants::AD_TYPE_INCENTIVIZED, RESCUE_LIVES_AD);
}

bool HeyzapAdMediator::checkRescueMovesAdAvailability() {
    return check(HeyzapConstants::AD_TYPE_INCENTIVIZED, RESCUE_MOVES_AD);
}

// Checks the gap before it asks the provider, and returns true only when show was called on the
// provider.
bool HeyzapAdMediator::showAd(const std::string& placement) {
    if (!gapPassed()) {
        // A refusal leaves _lastShowTime alone, so repeated early requests do not lengthen the
        // wait.
        platform::runtime::PlayEvents::emit("ad.requested", {{"placement", placement}, {"shown", false}});
        return false;
    }
    // Set before availability is known: a request that finds no ad also starts a new gap, for all
    // placements.
    _lastShowTime = platform::runtime::wallClock().nowEpochMs();
    const int32_t type = typeOf(placement);
    const bool available = _hap && _hap->isAvailable(type, placement);
    if (available) {
        if (_analyticManager)
            _analyticManager->pageView(zintaro::analytics::AnalyticsTags::PAGE_AD_PLACEMENT_FILLED, std::nullopt, -1,
                                       platform::data::Value::map({{"AdType", placement}}));
        _hap->show(type, placement);
    }
    // Reached only when the gap had passed, so a false here means that no ad was available.
    platform::runtime::PlayEvents::emit("ad.requested", {{"placement", placement}, {"shown", available}});
    return available;
}

void HeyzapAdMediator::onProviderEvent(platform::events::Event& e) {
    const std::string_view type = mediatorType(e.type());
    if (type.empty() || !_eventBus) return;
    // The cast relies on setUp subscribing to HeyzapAdEvent types only. The tag is a reference
    // into the event and is used while the handler runs.
    const auto& tag = static_cast<HeyzapAdEvent&>(e).tag();
    platform::runtime::PlayEvents::emit("ad.event", {{"event", std::string(type)},
                                                     {"placement", tag ? platform::data::Value(*tag) : platform::data::Value()}});
    AdMediatorEvent out(type, tag);
    _eventBus->dispatchEvent(out);
}

}  // namespace ads
