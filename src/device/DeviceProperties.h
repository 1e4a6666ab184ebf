#pragma once
// The device's information extension as the app sees it: made once at start,
// it asks the extension to parse the device's properties and stops listening
// when they are in. Its two readers answer from the parsed properties.
#include <memory>

#include "platform/events/Event.h"

namespace platform::native {
class DeviceInfo;
}

namespace device {

class DeviceProperties {
public:
    // Makes the extension's object, listens for its parsed properties, turns
    // its debug output off and asks it to parse.
    DeviceProperties();
    ~DeviceProperties();
    DeviceProperties(const DeviceProperties&) = delete;
    DeviceProperties& operator=(const DeviceProperties&) = delete;

    // Whether the OS name is "Android".
    static bool isAndroid();
    // The number the first character of the OS version text makes (NaN when
    // it is no digit or no version is known).
    static double OSVersion();

    // Stops listening and drops the extension's object; idempotent.
    void destroy();
    // The extension's object (null after destroy).
    platform::native::DeviceInfo* extension() const { return _extension.get(); }

private:
    void onPropertiesParsed(platform::events::Event& event);

    std::unique_ptr<platform::native::DeviceInfo> _extension;
};

}  // namespace device
