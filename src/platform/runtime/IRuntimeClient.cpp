/*
 * Gives each touch phase a fixed lower-case name.
 */
#include "platform/runtime/IRuntimeClient.h"

namespace platform::runtime {

const char* touchPhaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Hover: return "hover";
        case TouchPhase::Began: return "began";
        case TouchPhase::Moved: return "moved";
        case TouchPhase::Ended: return "ended";
    }
    // Reached only by a value cast from outside the enum.
    return "?";
}

}  // namespace platform::runtime
