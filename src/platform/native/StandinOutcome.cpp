/*
 * Converts outcomes between their script text and the struct. Matching is exact: case and
 * surrounding spaces count.
 */
#include "platform/native/StandinOutcome.h"

#include <charconv>

namespace platform::native {

std::optional<StandinOutcome> StandinOutcome::parse(std::string_view text, std::string* error) {
    StandinOutcome o;
    if (text == "ok") return o;
    if (text == "never") {
        o.kind = Kind::Never;
        return o;
    }
    if (text == "duplicate") {
        o.kind = Kind::Duplicate;
        return o;
    }
    if (text == "cancel") {
        o.kind = Kind::Cancel;
        return o;
    }
    // The colon is part of the prefix, so "failure" is not taken for a fail. "fail:card declined"
    // keeps "card declined"; "fail" and "fail:" both get "failed".
    if (text == "fail" || text.rfind("fail:", 0) == 0) {
        o.kind = Kind::Fail;
        o.text = text.size() > 5 ? std::string(text.substr(5)) : std::string("failed");
        return o;
    }
    if (text.rfind("delay:", 0) == 0) {
        std::string_view n = text.substr(6);
        int64_t ms = -1;
        auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), ms);
        // The whole rest must be a number: "delay:1500" passes, "delay:1.5" stops at the point,
        // "delay:-5" is negative, and an empty or too large number sets ec.
        if (ec == std::errc() && end == n.data() + n.size() && ms >= 0) {
            o.kind = Kind::Delay;
            o.delayMs = ms;
            return o;
        }
        if (error) *error = "\"" + std::string(text) + "\": the delay must be a whole number of milliseconds";
        return std::nullopt;
    }
    if (error)
        *error = "\"" + std::string(text) + "\" is none of ok, fail:<text>, delay:<ms>, never, duplicate, cancel";
    return std::nullopt;
}

// Parsing the result gives back an equal outcome for anything parse() made; a bare "fail" comes
// out as "fail:failed".
std::string StandinOutcome::toString() const {
    switch (kind) {
        case Kind::Ok: return "ok";
        case Kind::Fail: return "fail:" + text;
        case Kind::Delay: return "delay:" + std::to_string(delayMs);
        case Kind::Never: return "never";
        case Kind::Duplicate: return "duplicate";
        case Kind::Cancel: return "cancel";
    }
    // Reached only if `kind` holds a value outside the enum.
    return "ok";
}

}  // namespace platform::native
