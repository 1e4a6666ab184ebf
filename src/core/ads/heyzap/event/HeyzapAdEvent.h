/*
 * Carries one report from the ad provider to its listeners. The event type says what happened, the
 * ad type says on which ad object, and the tag holds the service's text. Both added values are
 * fixed at construction and can only be read afterwards.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/events/Event.h"

namespace core::ads::heyzap::event {

// An event of the ad-mediation service: which ad object raised it (1
// interstitial, 2 incentivized) and the text the service gave with it.
class HeyzapAdEvent : public platform::events::Event {
public:
    // Listeners subscribe with these texts. The provider's table pairs each of them with a service
    // kind, so a new constant also needs a row there before it is raised.
    static constexpr std::string_view EVENT_DID_CLICK = "event.heyzap.didClick";
    static constexpr std::string_view EVENT_DID_FAIL = "event.heyzap.didFail";
    static constexpr std::string_view EVENT_DID_HIDE = "event.heyzap.didHide";
    static constexpr std::string_view EVENT_DID_SHOW = "event.heyzap.didShow";
    static constexpr std::string_view EVENT_FETCH_FAILED = "event.heyzap.fetchFailed";
    static constexpr std::string_view EVENT_IS_AVAILABLE = "event.heyzap.isAvailable";
    static constexpr std::string_view EVENT_IS_COMPLETED = "event.heyzap.isCompleted";
    static constexpr std::string_view EVENT_IS_INCOMPLETED = "event.heyzap.isIncompleted";
    static constexpr std::string_view EVENT_ON_AUDIO_FINISHED = "event.heyzap.onAudioFinished";
    static constexpr std::string_view EVENT_ON_AUDIO_STARTED = "event.heyzap.onAudioStarted";
    static constexpr std::string_view EVENT_ON_ERROR = "event.heyzap.onError";
    static constexpr std::string_view EVENT_ON_LOADED = "event.heyzap.onLoaded";

    // The tag is taken by value and moved in, so the event owns its text and does not depend on
    // the service event it came from.
    HeyzapAdEvent(std::string_view type, int32_t adType, std::optional<std::string> tag = std::nullopt,
                  bool bubbles = false)
        : Event(type, bubbles), _adType(adType), _tag(std::move(tag)) {}

    int32_t adType() const { return _adType; }
    // No value means the service gave no text, which is not the same as empty text.
    const std::optional<std::string>& tag() const { return _tag; }

private:
    int32_t _adType;
    std::optional<std::string> _tag;
};

}  // namespace core::ads::heyzap::event
