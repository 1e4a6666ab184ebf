#pragma once
#include <string_view>

#include "platform/events/Event.h"

namespace zintaro::game::fsm {

// A request to move the app state machine: the type is the name of the state
// asked for. Sent on the bus's general channel without a topic; the game
// object, its only listener, switches the machine inside the dispatch.
class AppFsmChangeStateEvent : public platform::events::Event {
public:
    // The app state that a level is left for.
    static constexpr std::string_view LEVELS_SELECT_STATE = "LevelsSelectState";

    explicit AppFsmChangeStateEvent(std::string_view type, bool bubbles = false, bool cancelable = false)
        : Event(type, bubbles), _cancelable(cancelable) {}

    bool cancelable() const { return _cancelable; }

private:
    bool _cancelable;
};

}  // namespace zintaro::game::fsm
