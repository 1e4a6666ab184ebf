#pragma once
#include <string>
#include <string_view>

#include "platform/events/Event.h"

namespace core::ui::guiSystem::events {

// The input event a control can send on the event bus (nothing fills controlName).
class UIMouseEvent : public platform::events::Event {
public:
    explicit UIMouseEvent(std::string_view type, bool bubbles = false, bool cancelable = false)
        : Event(type, bubbles), _cancelable(cancelable) {}

    bool cancelable() const { return _cancelable; }
    std::string controlName;

private:
    bool _cancelable;
};

}  // namespace core::ui::guiSystem::events
