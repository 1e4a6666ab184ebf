/*
 * Looks for a session bus in the environment and sends one notification through libnotify, turning
 * each failure into false plus an error text.
 */
#include "platform/native/DesktopNotifier.h"

#include <libnotify/notify.h>

#include <cstdlib>

namespace platform::native {

bool DesktopNotifier::available() {
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    return bus && *bus;
}

bool DesktopNotifier::show(const std::string& title, const std::string& body, std::string* error) {
    if (!available()) {
        if (error) *error = "no session bus (DBUS_SESSION_BUS_ADDRESS is not set)";
        return false;
    }
    // libnotify is initialised once per process; later calls find it ready.
    if (!notify_is_initted() && !notify_init("Zintaro")) {
        if (error) *error = "libnotify could not start";
        return false;
    }
    NotifyNotification* n = notify_notification_new(title.c_str(), body.c_str(), nullptr);
    if (!n) {
        if (error) *error = "libnotify could not make the notification";
        return false;
    }
    GError* e = nullptr;
    const bool ok = notify_notification_show(n, &e);
    // The error object may be absent even on failure, hence the fallback text. It is freed only
    // after its message was copied.
    if (!ok && error) *error = e && e->message ? e->message : "the notification service refused it";
    if (e) g_error_free(e);
    g_object_unref(G_OBJECT(n));
    return ok;
}

}  // namespace platform::native
