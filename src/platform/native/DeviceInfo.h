#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "platform/data/Value.h"
#include "platform/events/EventDispatcher.h"

namespace platform::native {

class Standins;

// The device-information extension on the desktop: parsing reads the
// machine's own system (uname: the kernel's name as the OS name, its release
// as the OS version) into the process-wide property set, at once; the
// "properties parsed" event follows on a later turn, as the script's
// "deviceInfo.parse" says (never: no event).
class DeviceInfo : public events::EventDispatcher {
public:
    static constexpr std::string_view NAME = "deviceInfo";
    static constexpr std::string_view PROPERTIES_PARSED = "deviceInfo.propertiesParsed";
    // Keys of the property set.
    static constexpr const char* OS = "os";
    static constexpr const char* OS_VERSION = "osVersion";

    explicit DeviceInfo(Standins& hub);
    ~DeviceInfo() override;

    // Whether the extension writes its own trace lines.
    void setDebug(bool on);
    bool debug() const { return _debug; }
    void parse();

    // What the last parse found ({} before the first).
    static const data::Value& properties();
    // Replaces the property set, as a parse on another system would (tests).
    static void setPropertiesForTest(data::Value properties);
    // The running system as uname reports it ({os, osVersion}; empty texts when it fails).
    static data::Value readSystem();

private:
    Standins& _hub;
    bool _debug = true;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace platform::native
