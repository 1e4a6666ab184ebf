#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

namespace zintaro::game::settings::levels {

// The reading conventions of the level file.
class LevelXml {
public:
    LevelXml() = delete;
    // Text read as a number, fraction cut toward zero; absent, empty or no number: 0.
    static int32_t whole(const pugi::xml_node& parent, const char* name, int32_t absent = 0);
    static int32_t wholeText(std::string_view text);
    // Text read as a 64-bit real; absent, empty or no number: 0.
    static double real(const pugi::xml_node& parent, const char* name);
    static double realText(std::string_view text);
    // A whole number that is on when it equals 1.
    static bool flag(const pugi::xml_node& parent, const char* name, bool absent = false);
    // The text without leading and trailing white space, tabs and carriage returns
    // removed, split at line feeds; `trimLines` also strips every line.
    static std::vector<std::string> grid(const pugi::xml_node& element, bool trimLines = false);
    static std::string trim(std::string_view text);
    // Text of an element (its first text child), empty when absent.
    static std::string text(const pugi::xml_node& element);
};

}  // namespace zintaro::game::settings::levels
