#pragma once

namespace core::notifications {

// The local-notification manager, present only where the device supports
// local notifications.
class INotificationManager {
public:
    static constexpr double NOTIFICATION_LIVESAREFULL_ID = 5560;

    virtual ~INotificationManager() = default;
    virtual void initialize() = 0;
    // Clears the app badge and cancels the pending notification with that id.
    virtual void cancelNotificationById(double id) = 0;
    virtual void schedulePleaseComeBackNotifications(double level = -1) = 0;
    // (Re)schedules the lives-full notification to fire after that many seconds.
    virtual void scheduleLivesAreFullNotification(double seconds) = 0;
};

}  // namespace core::notifications
