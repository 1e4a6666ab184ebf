/*
 * Turns the page's loosely typed answers into values and store entities. A data answer passes from
 * messageOf() through payloadOf() to parseCallBack(), and its parts are then read with intOf() or
 * the fetch methods; a key=value answer goes to parseServerMessage() instead. The functions keep
 * no state, and missing input gives null, none, an empty text or 0.
 */
#include "core/saldor/requests/RequestHelper.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "core/common/util/StringUtility.h"
#include "util/PercentCoding.h"

namespace core::saldor::requests {

using platform::data::Dict;
using platform::data::Value;

namespace {

std::string textOf(const Value& v) {
    // Null becomes an empty text here, so it never reaches the conversion below.
    if (v.isNull()) return {};
    return v.isString() ? v.str() : common::util::StringUtility::valueToText(v);
}

}  // namespace

Value RequestHelper::parseServerMessage(const std::optional<std::string>& text) {
    if (!text) return Value();
    Dict pairs;
    size_t from = 0;
    // "a=1&b&c=2=3" gives a "1", b null and c "2". The last pair sets from to size + 1, which ends
    // the loop; a trailing "&" only adds an empty pair, which is skipped.
    while (from <= text->size()) {
        size_t amp = text->find('&', from);
        if (amp == std::string::npos) amp = text->size();
        const std::string pair = text->substr(from, amp - from);
        const size_t eq = pair.find('=');
        if (eq == std::string::npos) {
            if (!pair.empty()) pairs.set(pair, Value());
        } else {
            const size_t second = pair.find('=', eq + 1);
            pairs.set(pair.substr(0, eq), pair.substr(eq + 1, second == std::string::npos ? std::string::npos : second - eq - 1));
        }
        from = amp + 1;
    }
    return Value(std::move(pairs));
}

Value RequestHelper::parseCallBack(const std::optional<std::string>& text) {
    if (!text) return Value();
    // Decoding comes first, because the JSON travels percent-encoded to keep its own "=" and "&"
    // apart from the message's separators.
    return Value::parse(util::PercentCoding::unescape(*text));
}

std::optional<std::string> RequestHelper::payloadOf(const std::optional<std::string>& message) {
    if (!message) return std::nullopt;
    const size_t eq = message->find('=');
    if (eq == std::string::npos) return std::nullopt;
    const size_t second = message->find('=', eq + 1);
    // The payload ends at a second "=", so "x=ab=cd" gives "ab"; an "=" inside it has to arrive as
    // %3D.
    return message->substr(eq + 1, second == std::string::npos ? std::string::npos : second - eq - 1);
}

std::optional<std::string> RequestHelper::messageOf(const platform::data::List& args) {
    if (args.empty() || args.front().isNull()) return std::nullopt;
    return textOf(args.front());
}

int RequestHelper::intOf(const Value& v) {
    double n = 0;
    if (v.isNumber()) {
        n = v.asNumber();
    } else if (v.isString()) {
        const char* begin = v.str().c_str();
        char* end = nullptr;
        n = std::strtod(begin, &end);
        // No character was read, so the text does not begin with a number.
        if (end == begin) return 0;
    } else {
        return 0;
    }
    // NaN is sorted out first, since it would pass both range checks below and its conversion to
    // int is undefined.
    if (std::isnan(n)) return 0;
    n = std::trunc(n);
    // The range is checked before the cast, because converting an out-of-range double is
    // undefined. "12.9abc" gives 12, "-3.7" gives -3, and "1e99" gives the largest int.
    if (n >= double(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (n <= double(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return int(n);
}

std::string RequestHelper::imageUrlOf(const std::string& url) {
    if (url.empty()) return url;
    std::string scheme = url.substr(0, url.find(':'));
    // Without a ":" the scheme is the whole URL and the sizes are equal, so the scheme test is
    // skipped.
    if (scheme.size() < url.size()) {
        for (auto& c : scheme) c = char(std::tolower(static_cast<unsigned char>(c)));
        if (scheme == "http" || scheme == "https") return url;
    }
    return "https:" + url;
}

entities::InventoryItemEntity RequestHelper::fetchInventoryItem(const Value& object) {
    entities::InventoryItemEntity item;
    item.key = textOf(object["key"]);
    item.category = object["category"].isTrue();
    item.imgUrl = textOf(object["imgUrl"]);
    item.quantity = intOf(object["quantity"]);
    item.description = textOf(object["description"]);
    return item;
}

entities::InventoryPackEntity RequestHelper::fetchInventoryPack(const Value& object) {
    entities::InventoryPackEntity pack;
    pack.key = textOf(object["key"]);
    // A pack reads "imageUrl" and completes its scheme, while an item reads "imgUrl" and keeps it
    // as sent.
    pack.imgUrl = imageUrlOf(textOf(object["imageUrl"]));
    // Left unset when null, so a missing category differs from an empty one.
    if (!object["category"].isNull()) pack.category = textOf(object["category"]);
    pack.description = textOf(object["description"]);
    pack.price = textOf(object["price"]);
    pack.sale = object["sale"];
    for (const Value& element : object["catalogItem"].asList()) pack.catalogItem.push_back(fetchInventoryItem(element));
    return pack;
}

}  // namespace core::saldor::requests
