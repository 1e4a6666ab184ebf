/*
 * Converts the text of level elements into strings, numbers, flags and grid lines. The number
 * readers build on each other: whole and flag pass an element's text to wholeText, which cuts and
 * clamps what realText parsed. Bad input gives a default instead of an error, so callers that need
 * a value check for it themselves.
 */
#include "zintaro/game/settings/levels/LevelXml.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace zintaro::game::settings::levels {

namespace {
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
}  // namespace

std::string LevelXml::trim(std::string_view t) {
    size_t b = 0, e = t.size();
    while (b < e && isSpace(t[b])) ++b;
    while (e > b && isSpace(t[e - 1])) --e;
    return std::string(t.substr(b, e - b));
}

std::string LevelXml::text(const pugi::xml_node& element) {
    if (!element) return {};
    std::string s;
    // All text and CDATA children, so that comments inside a grid do not cut it short.
    for (pugi::xml_node c = element.first_child(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) s += c.value();
    }
    return s;
}

double LevelXml::realText(std::string_view raw) {
    std::string t = trim(raw);
    if (t.empty()) return 0;
    const char* begin = t.c_str();
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(begin, &end);
    // The whole text must be a number: "12abc" gives 0, not 12.
    if (end == begin || *end != '\0' || std::isnan(v)) return 0;
    return v;
}

int32_t LevelXml::wholeText(std::string_view raw) {
    double v = realText(raw);
    // An infinite value gives 0 rather than a limit, while 3000000000 is clamped to 2147483647
    // below. Clamping precedes the cast, whose result is undefined for numbers out of range.
    if (!std::isfinite(v)) return 0;
    v = std::trunc(v);
    if (v > 2147483647.0) return 2147483647;
    if (v < -2147483648.0) return -2147483647 - 1;
    return int32_t(v);
}

int32_t LevelXml::whole(const pugi::xml_node& parent, const char* name, int32_t absent) {
    pugi::xml_node e = parent.child(name);
    if (!e) return absent;
    return wholeText(text(e));
}

double LevelXml::real(const pugi::xml_node& parent, const char* name) {
    pugi::xml_node e = parent.child(name);
    if (!e) return 0;
    return realText(text(e));
}

bool LevelXml::flag(const pugi::xml_node& parent, const char* name, bool absent) {
    pugi::xml_node e = parent.child(name);
    if (!e) return absent;
    // A present but empty element is off, even when absent is true.
    return wholeText(text(e)) == 1;
}

std::vector<std::string> LevelXml::grid(const pugi::xml_node& element, bool trimLines) {
    std::vector<std::string> lines;
    if (!element) return lines;
    // Trimming first removes the line breaks around the block, so they add no rows; blank lines
    // inside it stay as rows of their own.
    std::string t = trim(text(element));
    std::string cleaned;
    cleaned.reserve(t.size());
    for (char c : t) {
        if (c != '\t' && c != '\r') cleaned += c;
    }
    size_t start = 0;
    while (true) {
        size_t nl = cleaned.find('\n', start);
        std::string line = cleaned.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        lines.push_back(trimLines ? trim(line) : line);
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines;
}

}  // namespace zintaro::game::settings::levels
