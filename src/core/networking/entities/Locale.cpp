/*
 * Reads a locale record from a map, with an integer parser that tolerates trailing text and clamps
 * large values.
 */
#include "core/networking/entities/Locale.h"

#include <cctype>
#include <limits>

#include "core/networking/NetworkManagerUtil.h"

namespace core::networking::entities {

int32_t Locale::parseAsInt(const platform::data::Value& v) {
    if (v.isNull()) return 0;
    const std::string text = NetworkManagerUtil::textOf(v);
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int64_t n = 0;
    bool any = false;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        any = true;
        // Once n passes 2147483648 further digits are consumed but not added, so n stays far below
        // the 64-bit limit. "99999999999" stops at 9999999999 and is clamped to 2147483647.
        if (n <= int64_t(std::numeric_limits<int32_t>::max()) + 1) n = n * 10 + (text[i] - '0');
        ++i;
    }
    // Covers empty text, a lone sign and text such as "abc"; "12abc" gives 12.
    if (!any) return 0;
    if (negative) n = -n;
    if (n > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (n < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return int32_t(n);
}

Locale::Locale(const platform::data::Value& object) {
    // Anything but a map leaves the defaults: id 0 and no texts.
    if (!object.isMap()) return;
    _localeId = parseAsInt(object["LocaleId"]);
    _key = parseAsString(object["Key"]);
    _nativeName = parseAsString(object["NativeName"]);
    _englishName = parseAsString(object["EnglishName"]);
}

}  // namespace core::networking::entities
