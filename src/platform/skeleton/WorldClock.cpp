/*
 * Advances a list of armatures by a common time step, given by the caller or measured from the
 * runtime clock. The list holds weak pointers, so being on it does not keep an armature alive.
 * Each advance also drops the entries that have died.
 */
#include "platform/skeleton/WorldClock.h"

#include <algorithm>

#include "platform/runtime/Clock.h"

namespace platform::skeleton {

WorldClock& WorldClock::shared() {
    static WorldClock clock;
    return clock;
}

void WorldClock::advanceTime(double seconds) {
    int64_t now = runtime::clock().nowMs();
    if (seconds < 0) seconds = _lastMs < 0 ? 0 : double(now - _lastMs) / 1000.0;
    // Explicit steps move this mark too: a negative step 250 ms after one adds just 0.25 s.
    _lastMs = now;
    _time += seconds;
    ++_advances;
    auto list = _armatures;
    for (auto& w : list)
        if (auto a = w.lock()) a->advanceTime(seconds);
    _armatures.erase(std::remove_if(_armatures.begin(), _armatures.end(), [](auto& w) { return w.expired(); }),
                     _armatures.end());
}

void WorldClock::add(const std::shared_ptr<Armature>& armature) {
    if (armature && !contains(armature.get())) _armatures.push_back(armature);
}

void WorldClock::remove(const Armature* armature) {
    _armatures.erase(std::remove_if(_armatures.begin(), _armatures.end(),
                                    [&](auto& w) { return w.lock().get() == armature; }),
                     _armatures.end());
}

bool WorldClock::contains(const Armature* armature) const {
    for (auto& w : _armatures)
        if (w.lock().get() == armature) return true;
    return false;
}

}  // namespace platform::skeleton
