#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "platform/data/Value.h"

namespace core::networking {

class NetworkManagerUtil {
public:
    // The MD5 (lower-case hex, over UTF-8) of the values' texts joined without
    // separator, null values and the text "null" skipped, then the salt (an
    // absent salt as "null"). This salted MD5 is the platform's format; it is
    // weak and kept only because the peer speaks it.
    static std::string createSignature(const platform::data::List& values, const std::optional<std::string>& salt);
    // The text of one value as it enters a signature or a URL variable: texts
    // as they are, integers in decimal, reals in their shortest round-trip
    // form (40 gives "40"), flags "true"/"false", null "null".
    static std::string textOf(const platform::data::Value& value);
    // The first run of decimal digits as milliseconds, plus a "+HHMM" or
    // "-HHMM" (or "+HH") offset right after it; none without digits or when
    // the number does not fit.
    static std::optional<int64_t> msFromServerTime(std::string_view text);
    // The JSON text of {ErrorCode, ErrorMessage, Result} for an answer of the
    // hosting page (see the page purchase call).
    static std::string createResultData(const platform::data::Value& answer);
    // One member per attribute of the element.
    static platform::data::Value xmlToObjectFlat(const pugi::xml_node& element);
    // True unless the part before the first "://" contains "http".
    static bool isRelativePath(std::string_view path);

    // "key,quantity[,saleKey];" per item (key from Key, Id or SKU).
    static std::string serializeKeyQuantitySaleKeyList(const platform::data::List& items);
    static platform::data::List deserializeKeyQuantitySaleKeyList(std::string_view text);
    // "key,quantity;" per item with a Key, else Id, else SKU.
    static std::string serializeKeyAndQuantityList(const platform::data::List& items);
    static platform::data::List deserializeKeyAndQuantityList(std::string_view text);
    // "Key,Increment;" per item.
    static std::string serializeKeyAndIncrementList(const platform::data::List& items);
};

}  // namespace core::networking
