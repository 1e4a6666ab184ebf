#pragma once
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace tavrin::analytics::ga {

// The Google Analytics event record. Its JSON text has every member
// ("category", "action", "label", "value", "importance"); an absent label and
// a NaN value are null.
class GAEvent {
public:
    GAEvent(std::string category, std::string action, int32_t importance, std::optional<std::string> label = std::nullopt,
            double value = std::numeric_limits<double>::quiet_NaN())
        : _category(std::move(category)),
          _action(std::move(action)),
          _label(std::move(label)),
          _value(value),
          _importance(importance) {}
    virtual ~GAEvent() = default;

    const std::string& category() const { return _category; }
    const std::string& action() const { return _action; }
    const std::optional<std::string>& label() const { return _label; }
    double value() const { return _value; }
    int32_t importance() const { return _importance; }

    virtual nlohmann::ordered_json toJson() const;
    std::string toJsonText() const { return toJson().dump(); }

private:
    std::string _category;
    std::string _action;
    std::optional<std::string> _label;
    double _value;
    int32_t _importance;
};

}  // namespace tavrin::analytics::ga
