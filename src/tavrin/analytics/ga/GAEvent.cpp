/*
 * Builds the event's JSON object in an ordered type that keeps members in insertion order, so the
 * text from toJsonText() has a stable layout.
 */
#include "tavrin/analytics/ga/GAEvent.h"

#include "tavrin/analytics/sdk/utils/Json.h"

namespace tavrin::analytics::ga {

nlohmann::ordered_json GAEvent::toJson() const {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["category"] = _category;
    j["action"] = _action;
    j["label"] = _label ? nlohmann::ordered_json(*_label) : nlohmann::ordered_json();
    j["value"] = sdk::utils::Json::number(_value);
    j["importance"] = _importance;
    return j;
}

}  // namespace tavrin::analytics::ga
