#pragma once
#include <string>

#include "platform/events/EventDispatcher.h"

namespace core::app {
class IApplicationContext;
}
namespace core::eventbus {
class IQovEventBus;
}
namespace platform::runtime {
class Settings;
}

namespace game::notifications {

// Registers the device with the push service at creation, where the device
// has push and notifications are available, and passes the tags object of
// the two tag events to it (a tags value that is no object is ignored and logged).
class PushNotificationsManager {
public:
    // The push service's app id and sender number: settings of the build (see configure).
    static inline std::string ONESIGNAL_APP_ID = "3c2f8a91-6b4d-4e7a-9f05-d81c2b7e4a63";
    static inline std::string GCM_PROJECT_NUMBER = "418529637104";
    static constexpr const char* SETTING_ONESIGNAL_APP_ID = "push.oneSignalAppId";
    static constexpr const char* SETTING_GCM_PROJECT_NUMBER = "push.gcmProjectNumber";

    explicit PushNotificationsManager(core::app::IApplicationContext& context);
    explicit PushNotificationsManager(core::eventbus::IQovEventBus* eventBus);
    ~PushNotificationsManager();
    PushNotificationsManager(const PushNotificationsManager&) = delete;
    PushNotificationsManager& operator=(const PushNotificationsManager&) = delete;

    static void configure(const platform::runtime::Settings& settings);
    void destroy();
    bool isSetUp() const { return _setUp; }

private:
    void setupOneSignal();
    void onTags(platform::events::Event& e);

    core::app::IApplicationContext* _context = nullptr;
    core::eventbus::IQovEventBus* _eventBus = nullptr;
    bool _setUp = false;
    platform::events::ListenerKey _key = platform::events::ListenerKey::newToken();
};

}  // namespace game::notifications
