#pragma once
#include <string_view>

#include "platform/events/Event.h"

namespace core::app {

// Sent when the last module has announced readiness.
class ApplicationContextEvent : public platform::events::Event {
public:
    static constexpr std::string_view EVENT_CONTEXT_INITIALIZED = "event.appContext.initialized";
    explicit ApplicationContextEvent(std::string_view type) : Event(type) {}
};

}  // namespace core::app
