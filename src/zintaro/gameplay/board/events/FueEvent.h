#pragma once
#include <cstdint>
#include <string_view>

#include "platform/events/Event.h"

namespace zintaro::gameplay::board::events {

// The tutorial's event: the tutorial controller dispatches all three types on
// itself (and instruction views their close request), the tutorial view
// listens. The instruction id travels as the event's data.
class FueEvent : public platform::events::Event {
public:
    // Data: the id of the instruction to show.
    static constexpr std::string_view SHOW_FUE_INSTRUCTION = "showFueInstruction";
    static constexpr std::string_view CLOSE_CURRENT_INSTRUCTION = "closeCurrentInstruction";
    static constexpr std::string_view MOVE_EXECUTED = "moveExecutedEvent";

    explicit FueEvent(std::string_view type, bool bubbles = false, int32_t instructionId = -1)
        : Event(type, bubbles, platform::data::Value(instructionId)) {}

    // The data read back as a whole number; -1 when the event carries none.
    int32_t instructionId() const { return int32_t(data().asInt(-1)); }
};

}  // namespace zintaro::gameplay::board::events
