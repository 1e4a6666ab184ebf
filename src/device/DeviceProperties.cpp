/*
 * Starts one parse of the device properties and answers questions about the OS from the result.
 * The instance owns the extension object and its listener, while the two readers are static and
 * use the property table shared through DeviceInfo.
 */
#include "device/DeviceProperties.h"

#include <limits>

#include "platform/native/DeviceInfo.h"
#include "platform/native/Standins.h"

namespace device {
using platform::native::DeviceInfo;

DeviceProperties::DeviceProperties() : _extension(std::make_unique<DeviceInfo>(platform::native::Standins::current())) {
    // Listening starts before parse(), so an event sent during that call is not missed.
    _extension->addEventListener(DeviceInfo::PROPERTIES_PARSED, this, &DeviceProperties::onPropertiesParsed);
    _extension->setDebug(false);
    _extension->parse();
}

DeviceProperties::~DeviceProperties() { destroy(); }

void DeviceProperties::onPropertiesParsed(platform::events::Event&) {
    _extension->removeEventListener(DeviceInfo::PROPERTIES_PARSED, this, &DeviceProperties::onPropertiesParsed);
}

bool DeviceProperties::isAndroid() {
    const auto& os = DeviceInfo::properties()[DeviceInfo::OS];
    return os.isString() && os.str() == "Android";
}

double DeviceProperties::OSVersion() {
    const auto& version = DeviceInfo::properties()[DeviceInfo::OS_VERSION];
    if (!version.isString() || version.str().empty()) return std::numeric_limits<double>::quiet_NaN();
    const char first = version.str().front();
    // One digit is read: "7.1.2" gives 7 and "10" gives 1.
    return first >= '0' && first <= '9' ? double(first - '0') : std::numeric_limits<double>::quiet_NaN();
}

void DeviceProperties::destroy() {
    // Lets the destructor run after an explicit destroy().
    if (!_extension) return;
    _extension->removeEventListener(DeviceInfo::PROPERTIES_PARSED, this, &DeviceProperties::onPropertiesParsed);
    _extension.reset();
}

}  // namespace device
