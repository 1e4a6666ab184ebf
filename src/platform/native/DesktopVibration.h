#pragma once
#include "platform/native/IVibration.h"

namespace platform::native {

// The desktop has no vibration motor: unsupported, and a vibration does nothing.
class DesktopVibration final : public IVibration {
public:
    static DesktopVibration& instance();
    bool isSupported() const override { return false; }
    void vibrate(int) override {}
};

}  // namespace platform::native
