#pragma once
#include <memory>
#include <vector>

#include "platform/skeleton/Armature.h"

namespace platform::skeleton {

// The one clock that advances every armature.
class WorldClock {
public:
    // A negative step means "the time since the previous advance", read from
    // the runtime clock (the first such call counts as 0).
    void advanceTime(double seconds);
    void add(const std::shared_ptr<Armature>& armature);
    void remove(const Armature* armature);
    bool contains(const Armature* armature) const;
    size_t size() const { return _armatures.size(); }
    double time() const { return _time; }
    int64_t advances() const { return _advances; }

    static WorldClock& shared();

private:
    std::vector<std::weak_ptr<Armature>> _armatures;
    double _time = 0;
    int64_t _advances = 0;
    int64_t _lastMs = -1;
};

}  // namespace platform::skeleton
