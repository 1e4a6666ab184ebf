/*
 * Schedules, cancels and answers the game's local notifications through the device's extension.
 * Each scheduled notification carries its id in its extra data; when it arrives, that id decides
 * whether it is one of the game's and whether the come-back pair is armed again. initialize has to
 * run before arrivals are heard, while scheduling and cancelling work without it. Steps are also
 * emitted as play events.
 */
#include "game/notifications/NotificationManager.h"

#include <cmath>

#include "platform/log/Log.h"
#include "platform/native/LocalNotifications.h"
#include "platform/native/Standins.h"
#include "platform/runtime/PlayEvents.h"

namespace game::notifications {
namespace {
using platform::data::Value;
using platform::native::LocalNotifications;
using platform::runtime::PlayEvents;
constexpr const char* LOG = "notifications";
constexpr const char* FIXED_SEVEN_DAY_TEXT = "Don't miss out! The jungle is full of secrets to discover";

// Looked up afresh at each use; null stands for a device without local notifications, and callers
// test for it.
LocalNotifications* extension() {
    platform::native::Standins& hub = platform::native::Standins::current();
    return LocalNotifications::isSupported(hub) ? &hub.localNotifications() : nullptr;
}

// Ids travel as doubles in this class and as integers in the extension; 5561.0 becomes 5561.
int64_t whole(double id) { return int64_t(std::llround(id)); }

bool isOurs(double id) {
    return id == NotificationManager::NOTIFICATION_LIVESAREFULL_ID ||
           id == NotificationManager::NOTIFICATION_PLEASECOMEBACK_2DAY_ID ||
           id == NotificationManager::NOTIFICATION_PLEASECOMEBACK_7DAY_ID;
}
}  // namespace

NotificationManager::NotificationManager() = default;

NotificationManager::~NotificationManager() {
    // Set only by initialize. Without this removal the extension could call into a destroyed
    // object.
    if (!_listening) return;
    if (auto* ext = extension()) ext->removeListenersOf(this);
}

bool NotificationManager::isSupported() { return extension() != nullptr; }

void NotificationManager::initialize() {
    LocalNotifications* ext = extension();
    if (!ext) return;
    ext->registerForNotifications();
    ext->setBadgeNumber(0);
    ext->addEventListener(LocalNotifications::RECEIVED, this, &NotificationManager::onArrival);
    ext->addEventListener(LocalNotifications::OPENED, this, &NotificationManager::onArrival);
    ext->addEventListener(LocalNotifications::SHOWN, this, &NotificationManager::onShown);
    _listening = true;
}

void NotificationManager::onArrival(platform::events::Event& e) {
    LocalNotifications* ext = extension();
    if (!ext) return;
    ext->setBadgeNumber(0);
    // Reads back the "id" that schedule put into the extra data.
    const Value& id = e.data()["extra"]["id"];
    if (!id.isNumber() || !isOurs(id.asNumber())) {
        // Not one of the game's notifications: nothing of it is acted on.
        platform::log::warning(LOG, "a notification arrived whose \"id\" is none of the game's (" + id.dump() +
                                        "): it is ignored");
        return;
    }
    const double n = id.asNumber();
    PlayEvents::emit("notification.arrived", {{"id", whole(n)}});
    cancelNotificationById(n);
    // For 5561, both notifications are set again, counted from now. No level is passed, so the
    // default of -1 selects the fixed seven-day text.
    if (n == NOTIFICATION_PLEASECOMEBACK_2DAY_ID || n == NOTIFICATION_PLEASECOMEBACK_7DAY_ID)
        schedulePleaseComeBackNotifications();
}

void NotificationManager::onShown(platform::events::Event& e) {
    PlayEvents::emit("notification.shown", {{"id", e.data()["id"]}, {"via", e.data()["via"]}});
}

void NotificationManager::cancelNotificationById(double id) {
    LocalNotifications* ext = extension();
    if (!ext) return;
    ext->setBadgeNumber(0);
    ext->cancel(whole(id));
    PlayEvents::emit("notification.cancelled", {{"id", whole(id)}});
}

// Callers must have tested extension() first, as the pointer is used here without a check.
void NotificationManager::schedule(double id, double seconds, const std::string& first, const std::string& second) {
    LocalNotifications* ext = extension();
    const int64_t fireAt = ext->fireTimeIn(seconds);
    // The id goes in twice: as the notification's own id, used to cancel it, and in the extra
    // data, where onArrival looks for it.
    ext->schedule(whole(id), fireAt, first, second, "", Value::map({{"id", whole(id)}}));
    PlayEvents::emit("notification.scheduled", {{"id", whole(id)}, {"fireAt", fireAt}});
}

std::string NotificationManager::sevenDayText(double level) {
    // Levels from 2 up to, but not including, 120 get the drawn number; the default of -1 falls
    // outside.
    if (level < 2 || level >= 120) return FIXED_SEVEN_DAY_TEXT;
    // Both ends are included, so level 10 yields a number from 13 to 17.
    const int k = std::uniform_int_distribution<int>(3, 7)(_random);
    return "Don't miss out! 80% of players like you have already reached level " + std::to_string(whole(level) + k);
}

void NotificationManager::schedulePleaseComeBackNotifications(double level) {
    LocalNotifications* ext = extension();
    if (!ext) return;
    // Cancelled directly, not through cancelNotificationById, so re-arming neither clears the
    // badge nor emits cancel events.
    ext->cancel(whole(NOTIFICATION_PLEASECOMEBACK_2DAY_ID));
    ext->cancel(whole(NOTIFICATION_PLEASECOMEBACK_7DAY_ID));
    schedule(NOTIFICATION_PLEASECOMEBACK_2DAY_ID, TIME_FOR_2DAY_NOTIFICATION, "Zintaro back into the jungle!",
             "Zintaro back into the jungle!");
    schedule(NOTIFICATION_PLEASECOMEBACK_7DAY_ID, TIME_FOR_7DAY_NOTIFICATION, "Don't miss out", sevenDayText(level));
}

void NotificationManager::scheduleLivesAreFullNotification(double seconds) {
    if (!extension()) return;
    // The earlier one goes first, so a changed waiting time replaces it.
    cancelNotificationById(NOTIFICATION_LIVESAREFULL_ID);
    schedule(NOTIFICATION_LIVESAREFULL_ID, seconds, "Ready?", "Your Lives Are Full");
}

}  // namespace game::notifications
