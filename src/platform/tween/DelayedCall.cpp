/*
 * Counts a delay down by each step and, once it is used up, runs the stored function a single
 * time.
 */
#include "platform/tween/DelayedCall.h"

namespace platform::tween {

void DelayedCall::advanceTime(double seconds) {
    if (_done) return;
    _remaining -= seconds;
    if (_remaining > TIME_TOLERANCE) return;
    _done = true;
    // The function is moved out first, so what it captured is released once it returns.
    auto fn = std::move(_fn);
    _fn = nullptr;
    if (fn) fn();
}

}  // namespace platform::tween
