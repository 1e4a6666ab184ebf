#pragma once
#include <string_view>

#include "platform/events/Event.h"

namespace zintaro::gameplay::board::collapse {

// The collapse's end-of-move announcement; the board sends the same type on
// the bus with {isPowerupEffected}.
class CollapseMechanicsEvent : public platform::events::Event {
public:
    static constexpr std::string_view MOVEMENT_STEP_COMPLETED = "CollapseMechanicsEvent.movementStepCompleted";
    explicit CollapseMechanicsEvent(std::string_view type, bool bubbles = false, platform::data::Value data = {})
        : Event(type, bubbles, std::move(data)) {}
};

}  // namespace zintaro::gameplay::board::collapse
