#pragma once
#include <string>

namespace platform::native {

// Shows a notification on the desktop through libnotify, only when a session
// bus is named by DBUS_SESSION_BUS_ADDRESS (no bus is ever launched for it).
class DesktopNotifier {
public:
    // True when a session bus is named.
    static bool available();
    // False (and *error says why) when there is no bus or the notification
    // service refused it.
    static bool show(const std::string& title, const std::string& body, std::string* error = nullptr);
};

}  // namespace platform::native
