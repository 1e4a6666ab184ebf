#pragma once
#include <string_view>

#include "platform/events/Event.h"

namespace core::app {

// Sent when the last module has announced readiness; "stalled" {text} when the
// module being started has not reported ready in time (start-up waits for it).
class ApplicationContextEvent : public platform::events::Event {
public:
    static constexpr std::string_view EVENT_CONTEXT_INITIALIZED = "event.appContext.initialized";
    static constexpr std::string_view EVENT_CONTEXT_STALLED = "event.appContext.stalled";
    explicit ApplicationContextEvent(std::string_view type) : Event(type) {}
};

}  // namespace core::app
