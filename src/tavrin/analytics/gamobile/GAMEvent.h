#pragma once
#include "platform/data/Value.h"
#include "tavrin/analytics/ga/GAEvent.h"

namespace tavrin::analytics::gamobile {

// The Google Analytics mobile record: the event record and an open params
// object (null when absent). Note the order: action first, then category.
class GAMEvent : public ga::GAEvent {
public:
    GAMEvent(std::string action, std::string category, int32_t importance, std::optional<std::string> label = std::nullopt,
             double value = std::numeric_limits<double>::quiet_NaN(), platform::data::Value params = {})
        : GAEvent(std::move(category), std::move(action), importance, std::move(label), value), _params(std::move(params)) {}

    const platform::data::Value& params() const { return _params; }
    nlohmann::ordered_json toJson() const override;

private:
    platform::data::Value _params;
};

}  // namespace tavrin::analytics::gamobile
