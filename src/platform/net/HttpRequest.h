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
    // The most of the answer's body that is kept (after decoding): keep no
    // more than the caller reads. A longer body is cut there and the transfer
    // ends; the request still completes with its status, the response marked
    // `bodyCut`. 0: the caller reads only the status, and no body is waited for.
    std::size_t maxBodyBytes = DEFAULT_MAX_BODY_BYTES;
};

}  // namespace platform::net
