#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "tavrin/analytics/sdk/impl/exceptions/AnalyticsException.h"

namespace tavrin::analytics::sdk::impl::exceptions {

// A message or batch a sender cannot send. `eventId` names the message when
// one is known (a message may lack its id), so the delivery loop can drop
// exactly that one.
class EventCorruptedException : public AnalyticsException {
public:
    explicit EventCorruptedException(const std::string& message = {}, int32_t index = 0,
                                     std::optional<std::string> eventId = {})
        : AnalyticsException(message), _index(index), _eventId(std::move(eventId)) {}

    int32_t index() const { return _index; }
    const std::optional<std::string>& eventId() const { return _eventId; }

    static constexpr const char* MESSAGE_EMPTY = "EventMessage must be not empty.";
    static constexpr const char* BATCH_EMPTY = "EventMessageBatch must be not empty.";

private:
    int32_t _index;
    std::optional<std::string> _eventId;
};

}  // namespace tavrin::analytics::sdk::impl::exceptions
