// The device's properties on the desktop: what uname says, asked once through
// the device-information stand-in, which answers on a later turn.
#include <gtest/gtest.h>

#include <sys/utsname.h>

#include <cmath>
#include <string>
#include <vector>

#include "device/DeviceProperties.h"
#include "platform/native/DeviceInfo.h"
#include "support/StandinRig.h"

using device::DeviceProperties;
using platform::native::DeviceInfo;

namespace {
// Keeps the hub's recorded calls whose name starts with the prefix, in the order they were made,
// so comparing with a list also catches an extra, missing or reordered call.
std::vector<std::string> deviceCalls(platform::native::Standins& hub) {
    std::vector<std::string> out;
    for (const auto& c : hub.calls())
        if (c.rfind("deviceInfo.", 0) == 0) out.push_back(c);
    return out;
}
}  // namespace

TEST(DeviceProperties, TheDesktopIsNoAndroidAndItsVersionIsTheRunningKernels) {
    testsupport::StandinRig rig(false);
    DeviceProperties properties;
    EXPECT_EQ(deviceCalls(rig.hub()),
              (std::vector<std::string>{"deviceInfo.create", "deviceInfo.setDebug false", "deviceInfo.parse"}));
    struct utsname u {};
    ASSERT_EQ(uname(&u), 0);
    EXPECT_EQ(DeviceInfo::properties()[DeviceInfo::OS].str(), u.sysname);
    EXPECT_EQ(DeviceInfo::properties()[DeviceInfo::OS_VERSION].str(), u.release);
    EXPECT_FALSE(DeviceProperties::isAndroid());
    // Only the first character counts: "6.1.0" gives '6' - '0' = 6. A release without a leading
    // digit would give NAN, which equals nothing, so the test stops here first.
    ASSERT_TRUE(u.release[0] >= '0' && u.release[0] <= '9') << u.release;
    EXPECT_EQ(DeviceProperties::OSVersion(), double(u.release[0] - '0'));

    // The answer comes on a later turn; its handler only stops the listening.
    ASSERT_NE(properties.extension(), nullptr);
    EXPECT_TRUE(properties.extension()->hasEventListener(DeviceInfo::PROPERTIES_PARSED));
    rig.settle();
    EXPECT_FALSE(properties.extension()->hasEventListener(DeviceInfo::PROPERTIES_PARSED));
    properties.destroy();
    EXPECT_EQ(properties.extension(), nullptr);
    // A second destroy, with the extension already null, must be harmless.
    properties.destroy();
}

TEST(DeviceProperties, DestroyedBeforeTheAnswerHearsNothing) {
    testsupport::StandinRig rig(false);
    // Set before the object exists, because its constructor already asks for the parse.
    rig.hub().script().set("deviceInfo", "parse", "delay:500");
    {
        // The block ends the object's life before the clock moves, so the answer due at 500 ms
        // comes when both the listener and its owner are gone.
        DeviceProperties properties;
        properties.destroy();
    }
    rig.advance(1000);  // the late answer finds nobody
    SUCCEED();
}

TEST(DeviceProperties, ReadersOfOtherSystems) {
    // The readers take the OS name as it stands and the version's first character.
    const struct {
        // The name must match "Android" in case too. "13" reads as 1, not 13; an empty version or
        // one starting with a letter reads as NAN.
        const char* os;
        const char* version;
        bool android;
        double number;
    } cases[] = {
        {"Android", "13", true, 1},  {"Android", "9.0", true, 9}, {"android", "5", false, 5},
        {"Linux", "6.1.0-18-amd64", false, 6}, {"Linux", "", false, NAN}, {"Linux", "v2", false, NAN},
    };
    for (const auto& c : cases) {
        DeviceInfo::setPropertiesForTest(platform::data::Value::map({{DeviceInfo::OS, c.os}, {DeviceInfo::OS_VERSION, c.version}}));
        EXPECT_EQ(DeviceProperties::isAndroid(), c.android) << c.os;
        // NAN is unequal even to itself, so it needs its own check.
        if (std::isnan(c.number)) EXPECT_TRUE(std::isnan(DeviceProperties::OSVersion())) << c.version;
        else EXPECT_EQ(DeviceProperties::OSVersion(), c.number) << c.version;
    }
    // The properties are static and outlive this test; the running system's values go back for
    // whatever reads them next.
    DeviceInfo::setPropertiesForTest(DeviceInfo::readSystem());
}
