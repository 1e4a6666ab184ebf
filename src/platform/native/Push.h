#pragma once
#include <string>
#include <string_view>

#include "platform/data/Value.h"
#include "platform/events/EventDispatcher.h"

namespace platform::native {

class Standins;

// The desktop push service: it registers a device token and keeps the
// player's tags in `standins/push.json` ({"tags": {...}}), read when it is
// set up. A desktop receives no pushes, so of the five events only the token
// events ever come.
class Push : public events::EventDispatcher {
public:
    static constexpr std::string_view NAME = "push";
    static constexpr const char* STATE = "push";
    static constexpr std::string_view ALERT_DISMISSED = "push.alertDismissed";
    static constexpr std::string_view NOTIFICATION_RECEIVED = "push.notificationReceived";
    static constexpr std::string_view RESUMED_FROM_NOTIFICATION = "push.resumedFromNotification";
    static constexpr std::string_view TOKEN_REGISTERED = "push.tokenRegistered";            // {}
    static constexpr std::string_view TOKEN_REGISTRATION_FAILED = "push.tokenRegistrationFailed";  // {error}

    static bool isSupported(Standins& hub);
    explicit Push(Standins& hub);

    // "push.notificationsAvailable" in the script (fail: off).
    bool notificationsAvailable();
    // The app id and sender number identify the game; they are not logged.
    void init(const std::string& appId, const std::string& projectNumber, bool flag);
    bool initialized() const { return _initialized; }
    // Merged into the stored tags.
    void sendTags(const data::Value& tags);
    data::Value tags();

private:
    void ensureLoaded();

    Standins& _hub;
    bool _initialized = false;
    bool _loaded = false;
    data::Value _state;
};

}  // namespace platform::native
