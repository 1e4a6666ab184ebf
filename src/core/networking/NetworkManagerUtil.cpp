/*
 * Turns values into the compact texts that calls exchange and reads such texts back. The list
 * functions write entries ended by ";" with fields parted by ",", and their readers rely on split
 * and drop the empty piece after the last ";". Fields are not escaped, so a key holding either
 * separator does not survive the round trip. Signatures and lists share textOf, so a change in how
 * it prints a value alters both. No state is kept between calls.
 */
#include "core/networking/NetworkManagerUtil.h"

#include <cctype>
#include <cstdlib>
#include <limits>
#include <vector>

#include "core/common/util/StringUtility.h"
#include "platform/crypto/Md5.h"

namespace core::networking {

using platform::data::Dict;
using platform::data::List;
using platform::data::Value;

namespace {

// Gives one piece more than there are separators: "a;b;" yields "a", "b" and "", and an empty text
// yields one empty piece. Callers may therefore read element 0 unchecked.
std::vector<std::string> split(std::string_view text, char sep) {
    std::vector<std::string> out;
    size_t from = 0;
    while (true) {
        const size_t at = text.find(sep, from);
        out.emplace_back(text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
        if (at == std::string_view::npos) return out;
        from = at + 1;
    }
}

// Null and the empty text count as missing; the number 0 counts as present.
bool present(const Value& v) { return !v.isNull() && !(v.isString() && v.str().empty()); }

// A run of digits as a number, or none when it does not fit.
std::optional<int64_t> digitsValue(std::string_view digits) {
    int64_t v = 0;
    for (char c : digits) {
        const int d = c - '0';
        // Tested before multiplying, because signed overflow is undefined: v * 10 + d fits exactly
        // when v is at most (max - d) / 10.
        if (v > (std::numeric_limits<int64_t>::max() - d) / 10) return std::nullopt;
        v = v * 10 + d;
    }
    return v;
}

}  // namespace

std::string NetworkManagerUtil::textOf(const Value& value) { return common::util::StringUtility::valueToText(value); }

std::string NetworkManagerUtil::createSignature(const List& values, const std::optional<std::string>& salt) {
    std::string text;
    for (const Value& v : values) {
        if (v.isNull()) continue;
        std::string part = textOf(v);
        // Catches a text value that reads "null", which the isNull test lets through.
        if (part == "null") continue;
        text += part;
    }
    // An absent salt adds four letters while an empty one adds nothing, so the two give different
    // signatures.
    text += salt ? *salt : std::string("null");
    return platform::crypto::Md5::hex(text);
}

std::optional<int64_t> NetworkManagerUtil::msFromServerTime(std::string_view text) {
    size_t begin = 0;
    while (begin < text.size() && !std::isdigit(static_cast<unsigned char>(text[begin]))) ++begin;
    if (begin == text.size()) return std::nullopt;
    size_t end = begin;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
    auto ms = digitsValue(text.substr(begin, end - begin));
    if (!ms) return std::nullopt;
    // The sign must directly follow the digits. "1000+0330" gives 3 hours and 30 minutes, 210 *
    // 60000 = 12600000, so the result is 12601000; with "-" the shift is subtracted. An offset
    // that is empty or longer than four digits is ignored and the plain number is returned.
    if (end < text.size() && (text[end] == '+' || text[end] == '-')) {
        size_t offEnd = end + 1;
        while (offEnd < text.size() && std::isdigit(static_cast<unsigned char>(text[offEnd]))) ++offEnd;
        const std::string_view offset = text.substr(end + 1, offEnd - end - 1);
        if (!offset.empty() && offset.size() <= 4) {
            // "HH" or "HHMM" ("+0330" is three and a half hours).
            const int64_t n = *digitsValue(offset);
            // One or two digits are whole hours; with three or four the last two are minutes, so
            // "330" also means 3:30.
            const int64_t hours = offset.size() <= 2 ? n : n / 100;
            const int64_t minutes = offset.size() <= 2 ? 0 : n % 100;
            const int64_t shift = (hours * 60 + minutes) * 60000;
            *ms += text[end] == '+' ? shift : -shift;
        }
    }
    return ms;
}

std::string NetworkManagerUtil::createResultData(const Value& answer) {
    Dict record{{"ErrorCode", 0}, {"ErrorMessage", "OK"}, {"Result", Value()}};
    // A bare number, flag or text has no members to look up, so it is wrapped as {"Value":
    // answer}. A null answer keeps the defaults: code 0, "OK" and a null Result.
    if (answer.isNumber() || answer.isBool() || answer.isString()) {
        record.set("Result", Value::map({{"Value", answer}}));
    } else if (!answer.isNull()) {
        const Value& code = answer["error_code"];
        // Only a nonzero number replaces the default code; a code given as text leaves 0. The
        // message below is taken over whatever the code is.
        if (code.isNumber() && code.asNumber() != 0) record.set("ErrorCode", code);
        const Value& message = answer["error_message"];
        if (!message.isNull()) record.set("ErrorMessage", message);
        record.set("Result", answer);
    }
    return Value(std::move(record)).dump();
}

Value NetworkManagerUtil::xmlToObjectFlat(const pugi::xml_node& element) {
    Dict out;
    // Values stay texts, even numeric ones; child elements and inner text are not read.
    for (const pugi::xml_attribute& a : element.attributes()) out.set(a.name(), std::string(a.value()));
    return Value(std::move(out));
}

bool NetworkManagerUtil::isRelativePath(std::string_view path) {
    const size_t scheme = path.find("://");
    // Without "://" find gives npos and substr keeps the whole text, so all of "img/a.png" is
    // searched and it counts as relative.
    return path.substr(0, scheme).find("http") == std::string_view::npos;
}

std::string NetworkManagerUtil::serializeKeyQuantitySaleKeyList(const List& items) {
    std::string out;
    for (const Value& item : items) {
        const Value* key = nullptr;
        // The first name with a present value wins, so an empty Key falls through to Id and then
        // SKU.
        for (const char* name : {"Key", "Id", "SKU"}) {
            if (present(item[name])) {
                key = &item[name];
                break;
            }
        }
        const Value& quantity = item["Quantity"];
        // Items without a key or with a null or numeric zero quantity are left out entirely. Key
        // "a", quantity 2 and sale key "s" give "a,2,s;".
        if (!key || quantity.isNull() || (quantity.isNumber() && quantity.asNumber() == 0)) continue;
        out += textOf(*key) + "," + textOf(quantity);
        if (!item["SaleKey"].isNull()) out += "," + textOf(item["SaleKey"]);
        out += ";";
    }
    return out;
}

List NetworkManagerUtil::deserializeKeyQuantitySaleKeyList(std::string_view text) {
    List out;
    for (const std::string& piece : split(text, ';')) {
        if (piece.empty()) continue;
        const auto parts = split(piece, ',');
        Dict item{{"Key", parts[0]}};
        const std::string quantity = parts.size() > 1 ? parts[1] : std::string();
        char* end = nullptr;
        const long long q = std::strtoll(quantity.c_str(), &end, 10);
        // strtoll leaves end at the start when it finds no number, which gives 0; "12x" gives 12.
        // The quantity becomes a number here, whereas deserializeKeyAndQuantityList keeps it as
        // text.
        item.set("Quantity", end == quantity.c_str() ? 0 : q);
        if (parts.size() > 2) item.set("SaleKey", parts[2]);
        out.push_back(Value(std::move(item)));
    }
    return out;
}

std::string NetworkManagerUtil::serializeKeyAndQuantityList(const List& items) {
    std::string out;
    for (const Value& item : items) {
        for (const char* name : {"Key", "Id", "SKU"}) {
            // Only null is passed over here, so an empty Key is still written, and a zero quantity
            // is kept too. The break limits each item to one entry.
            if (item[name].isNull()) continue;
            out += textOf(item[name]) + "," + textOf(item["Quantity"]) + ";";
            break;
        }
    }
    return out;
}

List NetworkManagerUtil::deserializeKeyAndQuantityList(std::string_view text) {
    List out;
    for (const std::string& piece : split(text, ';')) {
        if (piece.empty()) continue;
        const auto parts = split(piece, ',');
        // A piece without a comma gets an empty quantity text.
        out.push_back(Value::map({{"Key", parts[0]}, {"Quantity", parts.size() > 1 ? parts[1] : std::string()}}));
    }
    return out;
}

std::string NetworkManagerUtil::serializeKeyAndIncrementList(const List& items) {
    std::string out;
    // No item is skipped; a null Key or Increment is written as "null".
    for (const Value& item : items) out += textOf(item["Key"]) + "," + textOf(item["Increment"]) + ";";
    return out;
}

}  // namespace core::networking
