/*
 * Translates between the game's ad calls and the mediation service. A call picks the service's ad
 * object by ad type and passes the tag on, with empty text for none. Reports travel the other way:
 * a listener for each kind on each object turns the service event into a HeyzapAdEvent and
 * dispatches it from the provider. All listeners share one key, by which destroy() removes them.
 */
#include "core/ads/heyzap/AdsProviderHeyzapMobileImpl.h"

#include <array>
#include <utility>

#include "core/ads/heyzap/HeyzapConstants.h"
#include "core/ads/heyzap/event/HeyzapAdEvent.h"
#include "platform/native/AdMediation.h"
#include "platform/native/Standins.h"

namespace core::ads::heyzap {
namespace {
using event::HeyzapAdEvent;
using platform::native::AdMediation;

// Drives the subscription, the mapping and the removal alike. A kind without a row is not listened
// for, and a new row needs the array size raised.
constexpr std::array<std::pair<std::string_view, std::string_view>, 12> TYPES{{
    {AdMediation::DID_CLICK, HeyzapAdEvent::EVENT_DID_CLICK},
    {AdMediation::DID_FAIL, HeyzapAdEvent::EVENT_DID_FAIL},
    {AdMediation::DID_HIDE, HeyzapAdEvent::EVENT_DID_HIDE},
    {AdMediation::DID_SHOW, HeyzapAdEvent::EVENT_DID_SHOW},
    {AdMediation::FETCH_FAILED, HeyzapAdEvent::EVENT_FETCH_FAILED},
    {AdMediation::IS_AVAILABLE, HeyzapAdEvent::EVENT_IS_AVAILABLE},
    {AdMediation::IS_COMPLETED, HeyzapAdEvent::EVENT_IS_COMPLETED},
    {AdMediation::IS_INCOMPLETED, HeyzapAdEvent::EVENT_IS_INCOMPLETED},
    {AdMediation::ON_AUDIO_FINISHED, HeyzapAdEvent::EVENT_ON_AUDIO_FINISHED},
    {AdMediation::ON_AUDIO_STARTED, HeyzapAdEvent::EVENT_ON_AUDIO_STARTED},
    {AdMediation::ON_ERROR, HeyzapAdEvent::EVENT_ON_ERROR},
    {AdMediation::ON_LOADED, HeyzapAdEvent::EVENT_ON_LOADED},
}};

AdMediation::AdObject& objectFor(AdMediation& sdk, int32_t adType) {
    return adType == HeyzapConstants::AD_TYPE_INTERSTITIAL ? sdk.interstitial() : sdk.incentivized();
}
}  // namespace

// Known kinds give a view of a constant; an unknown one gives back the caller's own view, valid
// only as long as that text lives.
std::string_view AdsProviderHeyzapMobileImpl::mapType(std::string_view kind) {
    for (const auto& [sdk, game] : TYPES)
        if (sdk == kind) return game;
    return kind;
}

AdsProviderHeyzapMobileImpl::AdsProviderHeyzapMobileImpl(const std::string& appId, bool disableAutoFetch)
    : _sdk(platform::native::Standins::current().ads()) {
    _sdk.start(appId, disableAutoFetch ? AdMediation::FLAG_DISABLE_AUTO_FETCH : 0);
    _listening = true;
    // Two ad objects times twelve kinds make 24 listeners. adType is captured by value, so each
    // report knows which object raised it.
    for (int32_t adType : {HeyzapConstants::AD_TYPE_INTERSTITIAL, HeyzapConstants::AD_TYPE_INCENTIVIZED})
        for (const auto& [kind, type] : TYPES)
            objectFor(_sdk, adType).addEventListener(kind, _key, [this, adType](platform::events::Event& e) {
                const platform::data::Value& text = e.data()["text"];
                HeyzapAdEvent out(mapType(e.type()), adType,
                                  text.isString() ? std::optional<std::string>(text.str()) : std::nullopt);
                // The event lives on the stack of this callback, so listeners must copy what they
                // want to keep.
                dispatchEvent(out);
            });
}

AdsProviderHeyzapMobileImpl::~AdsProviderHeyzapMobileImpl() { destroy(); }

void AdsProviderHeyzapMobileImpl::fetch(int32_t adType, const std::optional<std::string>& tag) {
    objectFor(_sdk, adType).fetch(tag.value_or(""));
}

bool AdsProviderHeyzapMobileImpl::isAvailable(int32_t adType, const std::optional<std::string>& tag) {
    return objectFor(_sdk, adType).isAvailable(tag.value_or(""));
}

// Only the incentivized object is given the user id; the interstitial one gets none.
void AdsProviderHeyzapMobileImpl::setUserIdentifier(const std::string& id) { _sdk.incentivized().setUserIdentifier(id); }

void AdsProviderHeyzapMobileImpl::show(int32_t adType, const std::optional<std::string>& tag) {
    objectFor(_sdk, adType).show(tag.value_or(""));
}

void AdsProviderHeyzapMobileImpl::destroy() {
    // Lets the module's destroy() and the later destructor both call this: the second call returns
    // at once.
    if (!_listening) return;
    _listening = false;
    for (int32_t adType : {HeyzapConstants::AD_TYPE_INTERSTITIAL, HeyzapConstants::AD_TYPE_INCENTIVIZED})
        for (const auto& [kind, type] : TYPES) objectFor(_sdk, adType).removeEventListener(kind, _key);
}

}  // namespace core::ads::heyzap
