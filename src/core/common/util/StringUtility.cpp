/*
 * Formats numbers, times and scores as text, and trims, substitutes and checks strings. The
 * functions keep no state between calls. Several cut their input with split(), which returns at
 * least one piece, so the first piece can be read without a check. Numbers pass through
 * numberToText() wherever their decimal form matters.
 */
#include "core/common/util/StringUtility.h"

#include <array>
#include <charconv>
#include <cmath>
#include <vector>

namespace core::common::util {
namespace {

// Neighbouring separators give empty pieces: "a..b" cut at "." yields "a", "" and "b". An empty
// separator returns the text whole, since searching for it would never advance.
std::vector<std::string> split(std::string_view text, std::string_view sep) {
    std::vector<std::string> parts;
    if (sep.empty()) {
        parts.emplace_back(text);
        return parts;
    }
    size_t start = 0;
    for (size_t at = text.find(sep); at != std::string_view::npos; at = text.find(sep, start)) {
        parts.emplace_back(text.substr(start, at - start));
        start = at + sep.size();
    }
    parts.emplace_back(text.substr(start));
    return parts;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Pads but never cuts: 5 gives "05" and 125 stays "125".
std::string twoDigits(double v) {
    std::string s = std::to_string(int64_t(std::floor(v)));
    return s.size() < 2 ? "0" + s : s;
}

}  // namespace

std::string StringUtility::numberToText(double n) {
    if (std::isnan(n)) return "NaN";
    if (std::isinf(n)) return n > 0 ? "Infinity" : "-Infinity";
    // Also catches negative zero, which would otherwise print with a sign.
    if (n == 0) return "0";
    std::array<char, 64> buf{};
    // No precision is passed to to_chars, so it writes the shortest digits that read back as the
    // same number. The limits keep fixed notation short enough for the buffer; 1e21 becomes
    // "1e+21", while 1234.5 stays as it is.
    const double magnitude = std::abs(n);
    std::to_chars_result r;
    if (magnitude >= 1e21 || magnitude < 1e-6)
        r = std::to_chars(buf.data(), buf.data() + buf.size(), n, std::chars_format::scientific);
    else
        r = std::to_chars(buf.data(), buf.data() + buf.size(), n, std::chars_format::fixed);
    return std::string(buf.data(), r.ptr);
}

std::string StringUtility::valueToText(const platform::data::Value& v) {
    using T = platform::data::Value::Type;
    switch (v.type()) {
        case T::Null: return "null";
        case T::Bool: return v.isTrue() ? "true" : "false";
        case T::Int: return std::to_string(v.asInt());
        case T::Number: return numberToText(v.asNumber());
        case T::String: return v.str();
        case T::Object: return "[object]";
        default: return v.dump();
    }
}

// Groups only the digits before the point: 1234567.5 goes through "1234,567" to "1,234,567" and
// then gets ".5" back.
std::string StringUtility::addCommas(double n) {
    const std::vector<std::string> pieces = split(numberToText(n), ".");
    std::string integer = pieces[0];
    const std::string fraction = pieces.size() > 1 ? "." + pieces[1] : std::string();
    // Group the leftmost run of four or more digits until none is left.
    for (;;) {
        size_t runStart = std::string::npos, runEnd = 0;
        for (size_t i = 0; i < integer.size();) {
            if (!isDigit(integer[i])) {
                ++i;
                continue;
            }
            size_t j = i;
            while (j < integer.size() && isDigit(integer[j])) ++j;
            if (j - i >= 4) {
                runStart = i;
                runEnd = j;
                break;
            }
            i = j;
        }
        if (runStart == std::string::npos) break;
        // Leaves exactly three digits behind the comma, so each pass shortens the run and the loop
        // ends.
        integer.insert(runEnd - 3, 1, ',');
    }
    return integer + fraction;
}

// The text is cut before anything is inserted, so a replacement that contains the search text is
// not replaced again.
std::string StringUtility::replace(std::string_view text, std::string_view search, std::string_view replacement) {
    if (search.empty()) return std::string(text);
    const std::vector<std::string> parts = split(text, search);
    std::string out = parts[0];
    for (size_t i = 1; i < parts.size(); ++i) {
        out += replacement;
        out += parts[i];
    }
    return out;
}

std::string StringUtility::stringToCharacter(std::string_view s) { return std::string(s.substr(0, 1)); }

// Only the first character of ch counts, and an empty ch leaves the text unchanged.
std::string StringUtility::trimFront(std::string_view text, std::string_view ch) {
    const std::string c = stringToCharacter(ch);
    if (c.empty()) return std::string(text);
    size_t i = 0;
    while (i < text.size() && text[i] == c[0]) ++i;
    return std::string(text.substr(i));
}

std::string StringUtility::trimBack(std::string_view text, std::string_view ch) {
    const std::string c = stringToCharacter(ch);
    if (c.empty()) return std::string(text);
    size_t n = text.size();
    while (n > 0 && text[n - 1] == c[0]) --n;
    return std::string(text.substr(0, n));
}

std::string StringUtility::trim(std::string_view text, std::string_view ch) { return trimBack(trimFront(text, ch), ch); }

// Names stand between pairs of delimiters, so they are the odd pieces of the split. "Hi %name%!"
// gives "Hi ", "name" and "!", is joined to "Hi name!", and then the name gives way to its value.
std::string StringUtility::replaceMacros(std::string_view text, const platform::data::Value& values, std::string_view delimiter) {
    const std::string d = stringToCharacter(delimiter);
    if (d.empty()) return std::string(text);
    const std::vector<std::string> pieces = split(text, d);
    std::string result;
    std::vector<std::string> names;
    for (size_t i = 0; i < pieces.size(); ++i) {
        result += pieces[i];
        // A name needs a closing delimiter: in "a%b" the last piece is odd but has nothing after
        // it, so it stays plain text.
        if (i % 2 == 1 && i + 1 < pieces.size()) names.push_back(pieces[i]);
    }
    for (const std::string& name : names) {
        const platform::data::Value& v = values[name];
        // A value that is missing, empty or not a string leaves the bare name in the result.
        if (!v.isString() || v.str().empty() || name.empty()) continue;
        const size_t at = result.find(name);
        if (at != std::string::npos) result.replace(at, name.size(), v.str());
    }
    return result;
}

bool StringUtility::isValidEmailAddress(std::string_view s) {
    const size_t blank = s.find(' ');
    if (blank != std::string_view::npos && blank > 0) return false;
    const std::vector<std::string> at = split(s, "@");
    // Exactly two pieces rule out both a missing and a repeated "@".
    if (at.size() != 2 || at[0].empty() || at[1].empty()) return false;
    const std::vector<std::string> domain = split(at[1], ".");
    if (domain.size() < 2) return false;
    // An empty part comes from a leading, trailing or doubled dot.
    for (const std::string& part : domain)
        if (part.empty()) return false;
    const size_t last = domain.back().size();
    return last == 2 || last == 3;
}

// Hours appear only when there are any: 3725.9 gives "01:02:05" and 65 gives "01:05". Fractions of
// a second are dropped.
std::string StringUtility::secondsToTime(double seconds) {
    const double hours = std::floor(seconds / 3600);
    const double minutes = std::floor(std::fmod(seconds, 3600) / 60);
    const double secs = std::floor(std::fmod(seconds, 60));
    std::string out;
    if (hours > 0) out = twoDigits(hours) + ":";
    return out + twoDigits(minutes) + ":" + twoDigits(secs);
}

std::string StringUtility::formatScore(double n, int minimumLength) {
    // Rounds down to two decimals, so 1234.567 becomes 1234.56. A result with a point is returned
    // as it is, without padding or commas.
    const double cut = std::floor(n * 100) / 100;
    std::string text = numberToText(cut);
    if (text.find('.') != std::string::npos) return text;
    // Padding comes before grouping, so the minimum length counts no commas: 1234 with length 6
    // becomes "001234", then "001,234". A negative length must be stopped here, as the cast would
    // make it huge.
    if (minimumLength >= 0 && size_t(minimumLength) > text.size()) text.insert(0, size_t(minimumLength) - text.size(), '0');
    // Working from the right keeps the positions still to come valid after each insertion.
    for (std::ptrdiff_t at = std::ptrdiff_t(text.size()) - 3; at > 0; at -= 3) text.insert(size_t(at), 1, ',');
    return text;
}

std::string StringUtility::getFileExtention(std::string_view path) {
    const std::vector<std::string> pieces = split(path, ".");
    if (pieces.size() < 2) return {};
    std::string ext = pieces[1];
    // Only the ASCII letters A to Z are lowered, so the result does not depend on the locale.
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return ext;
}

}  // namespace core::common::util
