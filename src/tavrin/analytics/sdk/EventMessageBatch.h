#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "tavrin/analytics/sdk/EventMessage.h"

namespace tavrin::analytics::sdk {

// Messages sent in one request, with the time text of the send.
class EventMessageBatch {
public:
    std::optional<std::vector<EventMessagePtr>> eventMessages;
    std::optional<std::string> sentTime;

    // {"eventMessages": [...], "sentTime": ...}
    nlohmann::ordered_json toJson() const;
    std::string toJsonText() const;
    bool empty() const { return !eventMessages || eventMessages->empty(); }
};

using EventMessageBatchPtr = std::shared_ptr<EventMessageBatch>;

}  // namespace tavrin::analytics::sdk
