/*
 * Converts a Value tree into ordered JSON and into text. toWire recurses through lists and maps
 * and passes doubles to number, and text dumps that result on one line. textForm goes round the
 * dump for strings, so they get no quotes or escapes. carriesOnlyData walks the same kind of tree
 * on its own, because toWire turns an object reference into null without telling the caller.
 */
#include "tavrin/analytics/sdk/utils/Json.h"

#include <cmath>

#include "core/common/util/StringUtility.h"

namespace tavrin::analytics::sdk::utils {

using platform::data::Value;

nlohmann::ordered_json Json::number(double n) {
    // A nullptr converts to JSON null.
    if (!std::isfinite(n)) return nullptr;
    // Integral values within the exactly representable range print as integers.
    if (n == std::trunc(n) && std::fabs(n) < 9007199254740992.0) return static_cast<int64_t>(n);
    // Fractions and magnitudes from 2^53 up stay doubles, so 2.5 prints as 2.5. Below that bound
    // the cast to int64_t above cannot overflow.
    return n;
}

nlohmann::ordered_json Json::toWire(const Value& value) {
    using J = nlohmann::ordered_json;
    switch (value.type()) {
        case Value::Type::Null: return nullptr;
        case Value::Type::Bool: return value.isTrue();
        case Value::Type::Int: return value.asInt();
        case Value::Type::Number: return number(value.asNumber());
        case Value::Type::String: return value.str();
        case Value::Type::List: {
            J a = J::array();
            for (const Value& v : value.asList()) a.push_back(toWire(v));
            return a;
        }
        case Value::Type::Map: {
            J m = J::object();
            // ordered_json appends a new key at the end, so members follow the iteration order of
            // asMap().
            for (const auto& [k, v] : value.asMap()) m[k] = toWire(v);
            return m;
        }
        case Value::Type::Object: return nullptr;
    }
    return nullptr;
}

// dump() throws when a string in the tree is not valid UTF-8.
std::string Json::text(const Value& value) { return toWire(value).dump(); }

// The string abc stays abc here, while text() would give it in quotes.
std::string Json::textForm(const Value& value) { return value.isString() ? value.str() : text(value); }

bool Json::carriesOnlyData(const Value& value) {
    switch (value.type()) {
        case Value::Type::Object: return false;
        case Value::Type::List:
            for (const Value& v : value.asList())
                if (!carriesOnlyData(v)) return false;
            return true;
        case Value::Type::Map:
            for (const auto& [k, v] : value.asMap())
                if (!carriesOnlyData(v)) return false;
            return true;
        default: return true;
    }
}

std::string Json::numberText(double n) { return core::common::util::StringUtility::numberToText(n); }

}  // namespace tavrin::analytics::sdk::utils
