#pragma once
// Texts the provider converters make of argument values.
#include <cstdint>
#include <string>

namespace tavrin::analytics::utils {

struct ConverterText {
    static std::string of(bool b) { return b ? "true" : "false"; }
    // No fraction when integral; "NaN" for NaN.
    static std::string of(double n);
    static std::string of(int64_t n) { return std::to_string(n); }
    // "Sun Mar 1 2026" (UTC).
    static std::string dateOnly(int64_t epochMs);
    // "Sun Mar 1 2026 00:00:00 GMT+0000" (UTC).
    static std::string fullDate(int64_t epochMs);
};

}  // namespace tavrin::analytics::utils
