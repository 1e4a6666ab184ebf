#pragma once
#include <string>

#include "platform/scene/Sprite.h"

namespace platform::skeleton {

// An animated skeleton on screen. The runtime keeps no bones or slots: an
// armature is an empty container that follows the shared clock.
class Armature : public scene::Sprite {
public:
    explicit Armature(std::string name) : _armatureName(std::move(name)) {}
    const std::string& armatureName() const { return _armatureName; }
    void advanceTime(double seconds) { _time += seconds; }
    double time() const { return _time; }

private:
    std::string _armatureName;
    double _time = 0;
};

}  // namespace platform::skeleton
