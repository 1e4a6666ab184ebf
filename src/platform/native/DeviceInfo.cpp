/*
 * Reads the kernel's name and release through uname into one shared property set and announces it
 * by event.
 */
#include "platform/native/DeviceInfo.h"

#include <sys/utsname.h>

#include "platform/log/Log.h"
#include "platform/native/Standins.h"

namespace platform::native {
using data::Dict;
using data::Value;

namespace {
// Shared by all DeviceInfo objects, so a parse through one replaces what the others see.
Value& parsed() {
    static Value p{Dict()};
    return p;
}
}  // namespace

DeviceInfo::DeviceInfo(Standins& hub) : _hub(hub) { _hub.record(NAME, "create"); }

// Expires the weak pointers held by waiting answers.
DeviceInfo::~DeviceInfo() { _alive.reset(); }

void DeviceInfo::setDebug(bool on) {
    _hub.record(NAME, std::string("setDebug ") + (on ? "true" : "false"));
    _debug = on;
}

void DeviceInfo::parse() {
    _hub.record(NAME, "parse");
    parsed() = readSystem();
    if (_debug) log::debug("deviceInfo", "properties " + parsed().dump());
    std::weak_ptr<bool> alive = _alive;
    _hub.answer(_hub.outcome(NAME, "parse"), [this, alive] {
        // The answer may come after this object is gone; the check keeps it from touching a
        // destroyed this.
        if (!alive.expired()) dispatchEventWith(PROPERTIES_PARSED, false, parsed());
    });
}

const Value& DeviceInfo::properties() { return parsed(); }

void DeviceInfo::setPropertiesForTest(Value properties) { parsed() = std::move(properties); }

Value DeviceInfo::readSystem() {
    struct utsname u {};
    if (uname(&u) != 0) return Value::map({{OS, ""}, {OS_VERSION, ""}});
    return Value::map({{OS, std::string(u.sysname)}, {OS_VERSION, std::string(u.release)}});
}

}  // namespace platform::native
