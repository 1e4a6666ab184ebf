#pragma once
#include <cstdint>
#include <string>

namespace platform::net {
class HttpClient;
}
namespace platform::runtime {
class LoopQueue;
}

namespace core::networking {

// Where the web-service client sends its HTTP requests and reads its clock.
class NetworkTransport {
public:
    static constexpr int64_t DEFAULT_REQUEST_TIMEOUT_MS = 180000;

    // The installed client, else one made at first use on the main loop.
    static platform::net::HttpClient& client();
    // Installs a client (tests, tools); null goes back to the default one.
    // The caller keeps it alive while installed.
    static void setClient(platform::net::HttpClient* client);
    // The loop whose clock and timers the client uses: LoopQueue::main().
    static platform::runtime::LoopQueue& loop();
    // The app's millisecond clock.
    static int64_t nowMs();

    // Whether a common-service URL may be sent to: the rule of
    // platform::net::UrlPolicy (https, or plain http to loopback only). `why`
    // says what is wrong.
    static bool usableServiceUrl(const std::string& url, std::string* why = nullptr);
    // Whether the text can go into a request URL: no blanks or control characters.
    static bool sendableUrl(const std::string& url);
    // The URL without its query and fragment, for log lines.
    static std::string withoutQuery(const std::string& url);
};

}  // namespace core::networking
