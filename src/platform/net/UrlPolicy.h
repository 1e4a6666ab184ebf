#pragma once
#include <string>

namespace platform::net {

// The rule every client that sends tokens, keys or player data keeps before
// it sends anything: https to a host, or plain http to this machine only
// (localhost, ::1, 127.x.y.z), so nothing private crosses a network in the
// clear.
class UrlPolicy {
public:
    UrlPolicy() = delete;

    // Whether data worth protecting may be sent to the URL. `what` names the
    // URL in `why` ("the telemetry URL"), which says what is wrong with a
    // refused one.
    static bool keepsPrivate(const std::string& url, const std::string& what = "the URL", std::string* why = nullptr);
    // Whether the text can go into a request: not empty, no blanks or control characters.
    static bool sendable(const std::string& url);
    // The host of an http(s) URL in lower case (without brackets, port and
    // user part); empty when there is none.
    static std::string hostOf(const std::string& url);
    static bool isLoopbackHost(const std::string& host);
};

}  // namespace platform::net
