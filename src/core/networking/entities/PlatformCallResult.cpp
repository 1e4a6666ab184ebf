/*
 * Turns an answer envelope into a record and back into data. A batch reads the outer envelope
 * first, then builds a record from each element of its Result list.
 */
#include "core/networking/entities/PlatformCallResult.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace core::networking::entities {

using platform::data::Value;

namespace {

// An envelope's ErrorCode: absent or not a number gives 0. A number that
// does not fit in 32 bits is still a failure: it becomes the nearest 32-bit
// code, and `outOfRange` holds the number's text.
int32_t codeOf(const Value& v, std::optional<std::string>& outOfRange) {
    double n = 0;
    if (v.isInt()) {
        const int64_t i = v.asInt();
        if (i >= std::numeric_limits<int32_t>::min() && i <= std::numeric_limits<int32_t>::max()) return int32_t(i);
        // Rounding to double is harmless here: only the sign and range count from now on, and the
        // message takes its digits from dump.
        n = double(i);
    } else if (v.isNumber()) {
        n = v.asNumber();
    } else if (v.isString()) {
        const char* start = v.str().c_str();
        char* end = nullptr;
        n = std::strtod(start, &end);
        // "12abc" reads as 12, while "abc" gives 0.
        if (end == start || std::isnan(n)) return 0;
    } else {
        return 0;
    }
    if (std::isnan(n)) return 0;
    // Truncating before the range test lets 2147483647.9 fit as 2147483647.
    n = std::trunc(n);
    if (n >= std::numeric_limits<int32_t>::min() && n <= std::numeric_limits<int32_t>::max()) return int32_t(n);
    outOfRange = v.isString() ? v.str() : v.dump();
    // 3000000000 becomes 2147483647, so an overflowing number cannot turn into 0.
    return n > 0 ? std::numeric_limits<int32_t>::max() : std::numeric_limits<int32_t>::min();
}

}  // namespace

PlatformCallResult::PlatformCallResult(const Value& envelope) {
    if (!envelope.isMap()) return;
    std::optional<std::string> outOfRange;
    ErrorCode = codeOf(envelope["ErrorCode"], outOfRange);
    ErrorMessage = parseAsString(envelope["ErrorMessage"]);
    // Runs after ErrorMessage is read, so the server's own text is kept behind the prefix.
    if (outOfRange)
        ErrorMessage = "ErrorCode " + *outOfRange + " does not fit in 32 bits" + (ErrorMessage ? ": " + *ErrorMessage : "");
    Result = envelope["Result"];
    sign = parseAsString(envelope["sign"]);
    const Value& t = envelope["ts"];
    if (t.isNumber()) ts = t.asNumber();
    else if (t.isString()) ts = std::strtod(t.str().c_str(), nullptr);
}

Value PlatformCallResult::toValue() const {
    // sign and ts are left out.
    return Value::map({{"ErrorCode", ErrorCode},
                       {"ErrorMessage", ErrorMessage ? Value(*ErrorMessage) : Value()},
                       {"Result", Result}});
}

BatchCallResult::BatchCallResult(const Value& envelope) : PlatformCallResult(envelope) {
    // Without a list, results stays none; an empty list gives an empty vector instead.
    if (!Result.isList()) return;
    results.emplace();
    // An element whose MethodResult is not a map still gets a default record, which keeps the
    // indexes aligned with Result.
    for (const Value& element : Result.asList()) results->push_back(std::make_shared<PlatformCallResult>(element["MethodResult"]));
}

// Destroys the element records first, then clears its own Result; the vector itself stays.
void BatchCallResult::destroy() {
    if (results)
        for (auto& r : *results) r->destroy();
    PlatformCallResult::destroy();
}

}  // namespace core::networking::entities
