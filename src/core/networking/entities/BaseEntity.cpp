/*
 * Converts loosely typed server values through their text, testing for null first.
 */
#include "core/networking/entities/BaseEntity.h"

#include <cctype>

#include "core/networking/NetworkManagerUtil.h"

namespace core::networking::entities {

std::optional<std::string> BaseEntity::parseAsString(const platform::data::Value& v) {
    if (v.isNull()) return std::nullopt;
    return NetworkManagerUtil::textOf(v);
}

bool BaseEntity::parseAsBoolean(const platform::data::Value& v) {
    if (v.isNull()) return false;
    std::string text = NetworkManagerUtil::textOf(v);
    // The cast matters because tolower is undefined for negative char values.
    for (auto& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    // "TRUE" and "True" pass; "1" and " true" do not.
    return text == "true";
}

std::optional<int64_t> BaseEntity::parseAsUnixData(const platform::data::Value& v) {
    if (v.isNull()) return std::nullopt;
    const std::string text = NetworkManagerUtil::textOf(v);
    // Empty text stops here, before the time conversion.
    if (text.empty()) return std::nullopt;
    return NetworkManagerUtil::msFromServerTime(text);
}

}  // namespace core::networking::entities
