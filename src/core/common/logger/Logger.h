#pragma once
// The info log: one line per call, "4: Log : " and a blank, then the arguments
// in their text form joined by commas. Traces of the module system and the
// state machines go to the same output without that prefix.
#include <string>
#include <string_view>
#include <type_traits>

#include "core/common/util/StringUtility.h"
#include "platform/data/Value.h"

namespace core::common::logger {

class Logger {
public:
    static constexpr std::string_view PREFIX = "4: Log : ";
    static constexpr std::string_view CHANNEL = "log";

    template <class... Args>
    static void log(const Args&... args) {
        std::string line(PREFIX);
        line += ' ';
        bool first = true;
        ((appendPart(line, first, args)), ...);
        write(line);
    }

    // One unprefixed trace line on the same output.
    static void trace(std::string_view line);

    // The text form of one argument.
    static std::string textOf(std::string_view s) { return std::string(s); }
    static std::string textOf(const char* s) { return s ? std::string(s) : std::string("null"); }
    static std::string textOf(const std::string& s) { return s; }
    static std::string textOf(bool b) { return b ? "true" : "false"; }
    static std::string textOf(std::nullptr_t) { return "null"; }
    static std::string textOf(const platform::data::Value& v) { return util::StringUtility::valueToText(v); }
    template <class T>
        requires std::is_arithmetic_v<T>
    static std::string textOf(T n) {
        if constexpr (std::is_integral_v<T>)
            return std::to_string(n);
        else
            return util::StringUtility::numberToText(double(n));
    }

private:
    template <class T>
    static void appendPart(std::string& line, bool& first, const T& arg) {
        if (!first) line += ',';
        first = false;
        line += textOf(arg);
    }
    static void write(const std::string& line);
};

}  // namespace core::common::logger
