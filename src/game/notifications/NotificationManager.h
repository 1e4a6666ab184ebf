#pragma once
#include <cstdint>
#include <functional>
#include <random>
#include <string>

#include "core/notifications/INotificationManager.h"
#include "platform/events/Event.h"

namespace game::notifications {

// The three local notifications: lives full (5560) and the come-back pair
// after two (5561) and seven days (5562). Each operation does nothing where
// the device has no local notifications. An arriving notification clears the
// badge and is cancelled; a come-back one arms the pair again.
class NotificationManager : public core::notifications::INotificationManager {
public:
    static constexpr double NOTIFICATION_PLEASECOMEBACK_2DAY_ID = 5561;
    static constexpr double NOTIFICATION_PLEASECOMEBACK_7DAY_ID = 5562;
    static constexpr double TIME_FOR_2DAY_NOTIFICATION = 172800;
    static constexpr double TIME_FOR_7DAY_NOTIFICATION = 604800;

    NotificationManager();
    ~NotificationManager() override;
    NotificationManager(const NotificationManager&) = delete;
    NotificationManager& operator=(const NotificationManager&) = delete;

    // Whether the device offers local notifications.
    static bool isSupported();

    void initialize() override;
    void cancelNotificationById(double id) override;
    void schedulePleaseComeBackNotifications(double level = -1) override;
    void scheduleLivesAreFullNotification(double seconds) override;

    // The second text of the seven-day notification for a level.
    std::string sevenDayText(double level);
    // The stream the "level + k" of that text is drawn from (tests seed it).
    void seed(uint32_t seed) { _random.seed(seed); }

private:
    void schedule(double id, double seconds, const std::string& first, const std::string& second);
    void onArrival(platform::events::Event& e);
    void onShown(platform::events::Event& e);

    bool _listening = false;
    std::mt19937 _random{std::random_device{}()};
};

}  // namespace game::notifications
