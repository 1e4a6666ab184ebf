/*
 * Splits a URL by cutting from the end: fragment, then query, then scheme, authority and path. A
 * separate lookup finds one variable in query-style text.
 */
#include "tavrin/analytics/ga/web/UrlParts.h"

#include <cctype>

#include "util/PercentCoding.h"

namespace tavrin::analytics::ga::web {

UrlParts::UrlParts(std::string_view url) {
    // The fragment goes first, because a "?" after "#" belongs to it and must not start a query.
    const size_t hash = url.find('#');
    if (hash != std::string_view::npos) {
        fragment = url.substr(hash + 1);
        url = url.substr(0, hash);
    }
    const size_t question = url.find('?');
    if (question != std::string_view::npos) {
        query = url.substr(question + 1);
        url = url.substr(0, question);
    }
    const size_t colon = url.find("://");
    // Without "://" all that remains is the path, and scheme, host and origin stay empty.
    if (colon == std::string_view::npos) {
        path = url;
        return;
    }
    scheme = url.substr(0, colon);
    const size_t hostAt = colon + 3;
    const size_t slash = url.find('/', hostAt);
    const std::string_view authority = url.substr(hostAt, slash - hostAt);
    origin = std::string(url.substr(0, slash));
    if (slash != std::string_view::npos) path = url.substr(slash);
    const std::string_view hostPort = authority.substr(authority.rfind('@') == std::string_view::npos ? 0 : authority.rfind('@') + 1);
    host = hostPort.substr(0, hostPort.find(':'));
    for (char& c : host) c = char(std::tolower(static_cast<unsigned char>(c)));
}

// The first match wins: for "a=1&a=2&b", "a" gives "1", "b" gives an empty text and "c" gives
// nullopt. Names are compared undecoded.
std::optional<std::string> UrlParts::variable(std::string_view variables, std::string_view name) {
    size_t from = 0;
    while (from <= variables.size()) {
        const size_t amp = variables.find('&', from);
        const std::string_view pair = variables.substr(from, amp - from);
        const size_t eq = pair.find('=');
        if (pair.substr(0, eq) == name)
            return eq == std::string_view::npos ? std::string() : util::PercentCoding::decodeComponent(pair.substr(eq + 1));
        if (amp == std::string_view::npos) break;
        from = amp + 1;
    }
    return std::nullopt;
}

}  // namespace tavrin::analytics::ga::web
