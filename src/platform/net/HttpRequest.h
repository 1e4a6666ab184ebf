#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace platform::net {

using HttpFields = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
    enum class Method { Get, Post };
    static constexpr std::int64_t DEFAULT_TIMEOUT_MS = 30000;
    static constexpr std::size_t DEFAULT_MAX_BODY_BYTES = std::size_t(16) << 20;

    Method method = Method::Get;
    std::string url;
    // Variables appended to the URL, each name and value URL-encoded.
    HttpFields query;
    HttpFields headers;
    // Sent as the body of a POST.
    std::string body;
    // The whole exchange, connecting included, must end within this time.
    std::int64_t timeoutMs = DEFAULT_TIMEOUT_MS;
    // An answer whose body grows past this (after decoding) is stopped and reported as an error.
    std::size_t maxBodyBytes = DEFAULT_MAX_BODY_BYTES;
    // Off: a redirect is the answer itself (its status, 3xx, completes the request).
    bool followRedirects = true;
};

}  // namespace platform::net
