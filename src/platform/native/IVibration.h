#pragma once

namespace platform::native {

// The device's vibration motor.
class IVibration {
public:
    virtual ~IVibration() = default;
    virtual bool isSupported() const = 0;
    virtual void vibrate(int milliseconds) = 0;
};

}  // namespace platform::native
