/*
 * An event kind whose constructor passes its arguments straight to the base event, not bubbling
 * and carrying false unless told otherwise.
 */
#pragma once
#include <string_view>

#include "platform/events/Event.h"

namespace zintaro::gameplay::board::tiles::states {

class TileStateEvent : public platform::events::Event {
public:
    static constexpr std::string_view Pressed = "TileStateEvent.Pressed";
    explicit TileStateEvent(std::string_view type, bool bubbles = false, platform::data::Value data = false)
        : Event(type, bubbles, std::move(data)) {}
};

}  // namespace zintaro::gameplay::board::tiles::states
