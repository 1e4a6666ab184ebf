/*
 * Names the events of the networking layer and carries them. Each constant is the type text under
 * which an event is sent and listened for, so sender and listener should both use the constant
 * rather than retype the text. An event pairs one such type with an optional data value.
 */
#pragma once
#include <string_view>

#include "platform/events/Event.h"

namespace core::networking {

// The events of calls, services and the watchdog; they do not bubble and a
// copy keeps type and data.
class NetworkManagerEvent : public platform::events::Event {
public:
    static constexpr std::string_view CONNECTION_LOST = "connectionLost";
    static constexpr std::string_view CALL_COMPLETE = "callComplete";
    static constexpr std::string_view NETWORK_MANAGER_INITIATED = "networkManagerInitiated";
    static constexpr std::string_view CHECK_CONNECTION = "checkConnection";
    static constexpr std::string_view NETWORK_ERROR = "networkError";
    static constexpr std::string_view SOCIAL_NETWORK_AUTH_COMPLETE = "socialNetworkAuthComplete";
    static constexpr std::string_view SOCIAL_NETWORK_CALL_FAILED = "socialNetworkCallFailed";
    static constexpr std::string_view SOCIAL_NETWORK_AUTH_FAILED = "socialNetworkAuthFailed";
    static constexpr std::string_view ADS_SHOW_AD_BEGIN = "adsShowAdBegin";
    static constexpr std::string_view ADS_SHOW_AD_COMPLETE = "adsShowAdComplete";
    // The text ends in "Complete" although the constant's name does not; listeners match on the
    // text.
    static constexpr std::string_view ADS_UPDATE = "adsUpdateComplete";
    static constexpr std::string_view FB_AUTH_STATUS = "fbAuthStatus";
    static constexpr std::string_view APP_LOGIN_STATUS = "appLoginStatus";

    // The false turns bubbling off; data left out arrives as a default-built value.
    explicit NetworkManagerEvent(std::string_view type, platform::data::Value data = {}) : Event(type, false, std::move(data)) {}
};

}  // namespace core::networking
