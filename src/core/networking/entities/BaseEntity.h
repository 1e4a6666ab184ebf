#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "core/common/api/IDestroyable.h"
#include "core/common/api/IObjectDeserializable.h"
#include "core/common/api/IObjectSerializable.h"

namespace core::networking::entities {

// The base of the client's records.
class BaseEntity : public common::api::IDestroyable,
                   public common::api::IObjectDeserializable,
                   public common::api::IObjectSerializable {
public:
    void deserializeObject(const platform::data::Value&) override {}
    platform::data::Value serializeObject() const override { return platform::data::Value(platform::data::Dict{}); }
    void destroy() override {}

protected:
    // Null stays none; anything else its text.
    static std::optional<std::string> parseAsString(const platform::data::Value& v);
    // True exactly when the value's text in lower case is "true".
    static bool parseAsBoolean(const platform::data::Value& v);
    // Milliseconds since the Unix epoch of a server time text; none for null or empty text.
    static std::optional<int64_t> parseAsUnixData(const platform::data::Value& v);
};

}  // namespace core::networking::entities
