#pragma once
#include <optional>
#include <string_view>
#include <vector>

#include "platform/events/Event.h"
#include "platform/scene/Touch.h"

namespace platform::scene {

class DisplayObject;

// A bubbling "touch" event carrying the touches of one change.
class TouchEvent : public events::Event {
public:
    static constexpr std::string_view TOUCH = "touch";

    explicit TouchEvent(std::vector<Touch> touches, double timestamp = 0);

    const std::vector<Touch>& touches() const { return _touches; }
    double timestamp() const { return _timestamp; }
    // The first touch on `target` (the target or inside it), in the phase when one is given.
    const Touch* getTouch(const DisplayObject* target, std::optional<TouchPhase> phase = std::nullopt) const;
    std::vector<const Touch*> getTouches(const DisplayObject* target,
                                         std::optional<TouchPhase> phase = std::nullopt) const;
    // Whether the event involves `target`: one of its touches that has not
    // ended lies on the target or inside it.
    bool interactsWith(const DisplayObject* target) const;

private:
    std::vector<Touch> _touches;
    double _timestamp;
};

}  // namespace platform::scene
