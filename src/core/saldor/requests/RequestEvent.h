#pragma once
#include <string_view>

#include "platform/events/Event.h"

namespace core::saldor::requests {

// Raised on a request when it completes; it does not bubble.
class RequestEvent : public platform::events::Event {
public:
    static constexpr std::string_view ON_COMPLETED_REQUEST = "RequestEvents.ON_COMPLETED_REQUEST";

    explicit RequestEvent(std::string_view type) : Event(type, false) {}
};

}  // namespace core::saldor::requests
