#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace tavrin::analytics::ga::web {

// The parts of an absolute URL the tracker reads ("" when absent).
struct UrlParts {
    explicit UrlParts(std::string_view url);

    std::string scheme;    // "https"
    std::string host;      // lower case, without the port
    std::string origin;    // "https://host:port"
    std::string path;      // "/a/b"
    std::string query;     // after "?", before "#"
    std::string fragment;  // after "#"

    // The decoded value of a variable of "a=1&b=2" ("+" stays "+").
    static std::optional<std::string> variable(std::string_view variables, std::string_view name);
};

}  // namespace tavrin::analytics::ga::web
