/*
 * Holds the one shared vibration object, built on first use.
 */
#include "platform/native/DesktopVibration.h"

namespace platform::native {

DesktopVibration& DesktopVibration::instance() {
    static DesktopVibration v;
    return v;
}

}  // namespace platform::native
