#pragma once
#include <cstdint>
#include <map>
#include <memory>

#include "platform/net/HttpHandlers.h"
#include "platform/net/HttpRequest.h"
#include "platform/runtime/LoopQueue.h"

namespace platform::net {

// HTTP(S) over the libcurl multi interface, advanced by a poller on the main
// loop: no thread of its own, no blocking call. TLS always verifies the peer's
// certificate and host name; there is no way to turn that off. Only http and
// https URLs are fetched; redirects are never followed (a 3xx is the answer).
// Each request is written once, on a connection of its own: the transport
// never sends it again, whatever happens to the connection.
class HttpClient {
public:
    using Token = std::uint64_t;

    explicit HttpClient(runtime::LoopQueue& loop);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    Token send(const HttpRequest& request, HttpHandlers handlers);
    // Stops a request; none of its handlers is called afterwards.
    void cancel(Token token);
    std::size_t active() const { return _transfers.size(); }

    // The URL with the query variables appended, URL-encoded.
    static std::string buildUrl(const std::string& url, const HttpFields& query);

    // One step of every transfer; the loop calls it once per turn.
    void poll();

private:
    struct Transfer;
    void finish(Token token, int curlCode);

    runtime::LoopQueue& _loop;
    runtime::LoopQueue::Token _poller = 0;
    void* _multi = nullptr;
    Token _next = 1;
    std::map<Token, std::unique_ptr<Transfer>> _transfers;
    std::shared_ptr<HttpClient*> _self;
};

}  // namespace platform::net
