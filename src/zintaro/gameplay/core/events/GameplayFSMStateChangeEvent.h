#pragma once
#include <string_view>

#include "platform/events/Event.h"

namespace zintaro::gameplay::core::events {

// A request to the gameplay state machine of the level being played, sent on
// the bus's general channel without a topic. Its type is the name of the
// wanted gameplay state; the gameplay controller carries it out within the
// dispatch and ignores a request for the state its machine is in.
class GameplayFSMStateChangeEvent : public platform::events::Event {
public:
    explicit GameplayFSMStateChangeEvent(std::string_view type, bool bubbles = false, bool cancelable = false)
        : Event(type, bubbles), _cancelable(cancelable) {}
    bool cancelable() const { return _cancelable; }

private:
    bool _cancelable;
};

}  // namespace zintaro::gameplay::core::events
