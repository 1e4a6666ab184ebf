/*
 * Names the events by which subgoals report progress; Goal listens for SUBGOAL_DONE on each
 * subgoal and sends the same type from itself with the subgoal attached.
 */
#pragma once
#include <string_view>

#include "platform/events/Event.h"

namespace zintaro::gameplay::board::goals {

// Events of the goal and its subgoals.
class GoalEvent : public platform::events::Event {
public:
    static constexpr std::string_view SUBGOAL_UPDATED = "subGoalUpdated";
    static constexpr std::string_view SUBGOAL_DONE = "subGoalDone";
    explicit GoalEvent(std::string_view type, bool bubbles = false, platform::data::Value data = {})
        : Event(type, bubbles, std::move(data)) {}
};

}  // namespace zintaro::gameplay::board::goals
