#include "core/networking/entities/PlatformCallResult.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace core::networking::entities {

using platform::data::Value;

namespace {

int32_t codeOf(const Value& v) {
    double n = 0;
    if (v.isNumber()) {
        n = v.asNumber();
    } else if (v.isString()) {
        char* end = nullptr;
        n = std::strtod(v.str().c_str(), &end);
        if (end == v.str().c_str()) return 0;
    } else {
        return 0;
    }
    if (!std::isfinite(n)) return 0;
    n = std::trunc(n);
    if (n > std::numeric_limits<int32_t>::max() || n < std::numeric_limits<int32_t>::min()) return 0;
    return int32_t(n);
}

}  // namespace

PlatformCallResult::PlatformCallResult(const Value& envelope) {
    if (!envelope.isMap()) return;
    ErrorCode = codeOf(envelope["ErrorCode"]);
    ErrorMessage = parseAsString(envelope["ErrorMessage"]);
    Result = envelope["Result"];
    sign = parseAsString(envelope["sign"]);
    const Value& t = envelope["ts"];
    if (t.isNumber()) ts = t.asNumber();
    else if (t.isString()) ts = std::strtod(t.str().c_str(), nullptr);
}

Value PlatformCallResult::toValue() const {
    return Value::map({{"ErrorCode", ErrorCode},
                       {"ErrorMessage", ErrorMessage ? Value(*ErrorMessage) : Value()},
                       {"Result", Result}});
}

BatchCallResult::BatchCallResult(const Value& envelope) : PlatformCallResult(envelope) {
    if (!Result.isList()) return;
    results.emplace();
    for (const Value& element : Result.asList()) results->push_back(std::make_shared<PlatformCallResult>(element["MethodResult"]));
}

void BatchCallResult::destroy() {
    if (results)
        for (auto& r : *results) r->destroy();
    PlatformCallResult::destroy();
}

}  // namespace core::networking::entities
