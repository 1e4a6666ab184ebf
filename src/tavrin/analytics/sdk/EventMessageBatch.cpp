/*
 * Writes a batch of messages as JSON, keeping an unset list apart from an empty one: the first
 * becomes null, the second [].
 */
#include "tavrin/analytics/sdk/EventMessageBatch.h"

namespace tavrin::analytics::sdk {

nlohmann::ordered_json EventMessageBatch::toJson() const {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    if (eventMessages) {
        nlohmann::ordered_json a = nlohmann::ordered_json::array();
        // A null pointer is written as null, so array positions still match the list.
        for (const EventMessagePtr& m : *eventMessages) a.push_back(m ? m->toJson() : nlohmann::ordered_json());
        j["eventMessages"] = std::move(a);
    } else {
        j["eventMessages"] = nullptr;
    }
    if (sentTime)
        j["sentTime"] = *sentTime;
    else
        j["sentTime"] = nullptr;
    return j;
}

std::string EventMessageBatch::toJsonText() const { return toJson().dump(); }

}  // namespace tavrin::analytics::sdk
