#pragma once
// The JSON form of telemetry values: members in insertion order, integral
// numbers without a fraction (250, not 250.0), NaN and infinities as null.
#include <nlohmann/json.hpp>
#include <string>

#include "platform/data/Value.h"

namespace tavrin::analytics::sdk::utils {

class Json {
public:
    // An object reference (which JSON cannot carry) becomes null; callers
    // check carriesOnlyData first where that matters.
    static nlohmann::ordered_json toWire(const platform::data::Value& value);
    static nlohmann::ordered_json number(double n);
    // Compact JSON text of a value.
    static std::string text(const platform::data::Value& value);
    // A text as it stands; any other value as its compact JSON text.
    static std::string textForm(const platform::data::Value& value);
    // False when the value, or anything nested in it, is an object reference.
    static bool carriesOnlyData(const platform::data::Value& value);
    // Decimal text of a number: no fraction when integral, "NaN" for NaN.
    static std::string numberText(double n);
};

}  // namespace tavrin::analytics::sdk::utils
