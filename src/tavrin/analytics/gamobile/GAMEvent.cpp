/*
 * Adds "params" to the JSON of the base event, so the base's own members keep their places.
 */
#include "tavrin/analytics/gamobile/GAMEvent.h"

#include "tavrin/analytics/sdk/utils/Json.h"

namespace tavrin::analytics::gamobile {

nlohmann::ordered_json GAMEvent::toJson() const {
    nlohmann::ordered_json j = GAEvent::toJson();
    j["params"] = sdk::utils::Json::toWire(_params);
    return j;
}

}  // namespace tavrin::analytics::gamobile
