#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/events/EventDispatcher.h"

namespace tavrin::analytics::sdk::impl {

// One telemetry request. It reports one result, as an event whose type is the
// result text: a 2xx answer is "complete"; 400 and 403 are "server_decline";
// any other status (a redirect included: none is followed), an I/O or TLS
// error, a time-out and a URL that may not be sent to (reported on the next
// loop turn) are "error". Only the status counts: the answer's body is never
// read, whatever its size. Every request carries "Content-Type:
// application/json" and the transport's time-out.
class HttpClient : public platform::events::EventDispatcher, public std::enable_shared_from_this<HttpClient> {
public:
    static constexpr const char* COMPLETE = "complete";
    static constexpr const char* SERVER_DECLINE = "server_decline";
    static constexpr const char* ERROR = "error";
    static constexpr int BadRequest = 400;
    static constexpr int Forbidden = 403;
    static constexpr int InternalServerError = 500;

    explicit HttpClient(std::string url);
    ~HttpClient() override;

    // Starts the request: a POST of `body`, or a GET.
    void load(const std::string& body, bool post = true);
    const std::string& url() const { return _url; }
    // The last HTTP status seen (0 until one arrives).
    int status() const { return _status; }
    const std::string& result() const { return _result; }

    // The result text of an answer's status.
    static const char* resultOf(int status);
    // Whether events may go to the URL: https, or plain http to loopback only
    // (platform::net::UrlPolicy). `why` says what is wrong.
    static bool sendable(const std::string& url, std::string* why = nullptr);

private:
    void finish(const char* result);

    std::string _url;
    int _status = 0;
    std::string _result;
    uint64_t _token = 0;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace tavrin::analytics::sdk::impl
