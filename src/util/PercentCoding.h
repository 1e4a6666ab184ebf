#pragma once
// The percent conventions of web pages and URLs.
#include <string>
#include <string_view>

namespace util {

class PercentCoding {
public:
    // Decodes the page-script convention: "%XX" is the character U+00XX and
    // "%uXXXX" the UTF-16 unit XXXX (a surrogate pair joins into one
    // character; a lone surrogate becomes U+FFFD); the result is UTF-8. A "%"
    // not followed by the hex digits it needs stays as it is, as does every
    // other byte.
    static std::string unescape(std::string_view text);

    // Encodes every byte except the unreserved ASCII letters, digits and
    // "-._~" as "%XX" (upper-case hex): safe as one URL path segment or one
    // query value.
    static std::string encodeComponent(std::string_view text);
    // Decodes a URL's "%XX" into the byte XX (a "%" without two hex digits
    // stays as it is; "+" stays "+").
    static std::string decodeComponent(std::string_view text);
};

}  // namespace util
