/*
 * Holds the fields of one Tapjoy record and turns them into JSON text. The constructor sets all
 * the fields and there are no setters, so toJson and toJsonText give the same result each time
 * until the object is assigned over or moved from.
 */
#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/data/Value.h"

namespace tavrin::analytics::tapjoy {

// The Tapjoy record: "name", "category", "param1", "param2", "values",
// "importance"; absent members are null.
class TapjoyEvent {
public:
    // The optional arguments come last so that simple events can leave them out. The two parameter
    // texts have the same type, so swapping them compiles but changes their meaning for the reader
    // of the record.
    TapjoyEvent(std::string name, std::string category, int32_t importance, std::optional<std::string> param1 = std::nullopt,
                std::optional<std::string> param2 = std::nullopt, platform::data::Value values = {})
        : _name(std::move(name)),
          _category(std::move(category)),
          _param1(std::move(param1)),
          _param2(std::move(param2)),
          _values(std::move(values)),
          _importance(importance) {}

    const std::string& name() const { return _name; }
    const std::string& category() const { return _category; }
    const std::optional<std::string>& param1() const { return _param1; }
    const std::optional<std::string>& param2() const { return _param2; }
    const platform::data::Value& values() const { return _values; }
    int32_t importance() const { return _importance; }

    nlohmann::ordered_json toJson() const;
    std::string toJsonText() const { return toJson().dump(); }

private:
    std::string _name;
    std::string _category;
    std::optional<std::string> _param1;
    std::optional<std::string> _param2;
    platform::data::Value _values;
    // Initialized last, in declaration order, although it is the third constructor argument.
    int32_t _importance;
};

}  // namespace tavrin::analytics::tapjoy
