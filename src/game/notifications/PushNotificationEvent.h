#pragma once
#include <string_view>

namespace game::notifications {

// Scene events whose data is a tags object for the push service.
class PushNotificationEvent {
public:
    static constexpr std::string_view ON_PLAYER_COMPLETE_LEVEL = "PushNotificationEvent.OnPlayerCompleteLevel";
    static constexpr std::string_view ON_PLAYER_PURCHASE = "PushNotificationEvent.OnPlayerPurchase";
};

}  // namespace game::notifications
