/*
 * Writes the record as a JSON object whose members keep the order of the assignments below.
 */
#include "tavrin/analytics/tapjoy/TapjoyEvent.h"

#include "tavrin/analytics/sdk/utils/Json.h"

namespace tavrin::analytics::tapjoy {

nlohmann::ordered_json TapjoyEvent::toJson() const {
    // A default-constructed ordered_json is null, so the key is still written when the text is
    // absent.
    auto text = [](const std::optional<std::string>& t) { return t ? nlohmann::ordered_json(*t) : nlohmann::ordered_json(); };
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["name"] = _name;
    j["category"] = _category;
    j["param1"] = text(_param1);
    j["param2"] = text(_param2);
    j["values"] = sdk::utils::Json::toWire(_values);
    j["importance"] = _importance;
    return j;
}

}  // namespace tavrin::analytics::tapjoy
