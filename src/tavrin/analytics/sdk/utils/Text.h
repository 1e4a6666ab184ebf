#pragma once
#include <string>
#include <string_view>

namespace tavrin::analytics::sdk::utils {

struct Text {
    // Empty once white space is trimmed from both ends.
    static bool isBlank(std::string_view s) { return s.find_first_not_of(" \t\n\r\f\v") == std::string_view::npos; }
    // Characters (UTF-8 code points), not bytes.
    static size_t length(std::string_view s) {
        size_t n = 0;
        for (unsigned char c : s)
            if ((c & 0xC0) != 0x80) ++n;
        return n;
    }
    // The first `n` characters.
    static std::string prefix(std::string_view s, size_t n) {
        size_t chars = 0;
        for (size_t i = 0; i < s.size(); ++i) {
            if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
                if (chars == n) return std::string(s.substr(0, i));
                ++chars;
            }
        }
        return std::string(s);
    }
};

}  // namespace tavrin::analytics::sdk::utils
