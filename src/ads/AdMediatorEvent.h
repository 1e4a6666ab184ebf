#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/events/Event.h"

namespace ads {

// What became of an ad, on the bus's general channel; `message` is the tag the
// ad service gave. It names neither the ad type nor the placement.
class AdMediatorEvent : public platform::events::Event {
public:
    static constexpr std::string_view EVENT_REWARD_CONFIRM = "AdMediatorEvent.RewardConfirmed";
    static constexpr std::string_view EVENT_AD_STARTED = "AdMediatorEvent.AdStarted";
    static constexpr std::string_view EVENT_AD_CLICKED = "AdMediatorEvent.AdClicked";
    static constexpr std::string_view EVENT_AD_FAILED = "AdMediatorEvent.AdFailed";
    static constexpr std::string_view EVENT_AD_STOPPED = "AdMediatorEvent.AdStopped";
    static constexpr std::string_view EVENT_READY = "AdMediatorEvent.Ready";

    explicit AdMediatorEvent(std::string_view type, std::optional<std::string> message = std::nullopt, bool bubbles = false)
        : Event(type, bubbles), _message(std::move(message)) {}

    const std::optional<std::string>& message() const { return _message; }

private:
    std::optional<std::string> _message;
};

}  // namespace ads
