#pragma once
#include <string>
#include <string_view>

#include "platform/data/Value.h"

namespace core::common::util {

class StringUtility {
public:
    // Characters kept out of free text entry.
    static constexpr std::string_view INPUT_RESTRICT = "^\\\\/:*?\"<>|%&#~`=+;{}[]";

    // The shortest text that reads back as the same number; whole numbers
    // without a decimal point.
    static std::string numberToText(double n);
    // The text form of a loose value: texts as they are, numbers as above,
    // flags "true"/"false", null "null", lists and maps as compact JSON.
    static std::string valueToText(const platform::data::Value& v);

    // The number with a comma before every group of three digits of its
    // integer part; the fraction is never grouped.
    static std::string addCommas(double n);
    static std::string replace(std::string_view text, std::string_view search, std::string_view replacement);
    static std::string trim(std::string_view text, std::string_view ch = " ");
    static std::string trimFront(std::string_view text, std::string_view ch = " ");
    static std::string trimBack(std::string_view text, std::string_view ch = " ");
    static std::string stringToCharacter(std::string_view s);
    static std::string replaceMacros(std::string_view text, const platform::data::Value& values, std::string_view delimiter = "%");
    static bool isValidEmailAddress(std::string_view s);
    static std::string secondsToTime(double seconds);
    static std::string formatScore(double n, int minimumLength = -1);
    static std::string getFileExtention(std::string_view path);
};

}  // namespace core::common::util
