#pragma once
#include "core/networking/entities/BaseEntity.h"

namespace core::networking::entities {

// The platform's locale record.
class Locale : public BaseEntity {
public:
    Locale() = default;
    explicit Locale(const platform::data::Value& object);

    int32_t localeId() const { return _localeId; }
    const std::optional<std::string>& key() const { return _key; }
    const std::optional<std::string>& nativeName() const { return _nativeName; }
    const std::optional<std::string>& englishName() const { return _englishName; }

    // The integer a member's text begins with (sign allowed, leading blanks
    // skipped; held in the 32-bit range); 0 otherwise.
    static int32_t parseAsInt(const platform::data::Value& v);
    using BaseEntity::parseAsString;
    using BaseEntity::parseAsUnixData;

private:
    int32_t _localeId = 0;
    std::optional<std::string> _key, _nativeName, _englishName;
};

}  // namespace core::networking::entities
