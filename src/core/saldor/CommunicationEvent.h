#pragma once
#include <string_view>

#include "platform/events/Event.h"

namespace core::saldor {

// Events of the communication manager; a copy keeps the data.
class CommunicationEvent : public platform::events::Event {
public:
    static constexpr std::string_view ON_COMMUNICATION_INITIALIZED = "CommunicationManager.ON_COMMUNICATION_INITIALIZED";
    // Data: the completed request's id.
    static constexpr std::string_view ON_REQUEST_COMPLETED = "CommunicationManager.ON_REQUEST_COMPLETED";
    // Declared for the page's pause and resume commands; nothing raises them.
    static constexpr std::string_view ON_ACTION_PAUSE = "CommunicationManager.pause";
    static constexpr std::string_view ON_ACTION_RESUME = "CommunicationManager.resume";

    explicit CommunicationEvent(std::string_view type, platform::data::Value data = {}) : Event(type, false, std::move(data)) {}
};

}  // namespace core::saldor
