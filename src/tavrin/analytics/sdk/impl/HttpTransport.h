#pragma once
#include <cstdint>

namespace platform::net {
class HttpClient;
}

namespace tavrin::analytics::sdk::impl {

// The HTTP client the tracking SDK's requests go through (the game's one
// client on the main loop), and their time-out.
class HttpTransport {
public:
    static constexpr int64_t DEFAULT_TIMEOUT_MS = 10000;

    // The installed client, else the one on the main loop.
    static platform::net::HttpClient& client();
    // Installs a client (tests); null goes back to the default one. The caller
    // keeps it alive while installed.
    static void setClient(platform::net::HttpClient* client);

    // Every request must end within this time (a setting of the app).
    static int64_t timeoutMs();
    static void setTimeoutMs(int64_t ms);
};

}  // namespace tavrin::analytics::sdk::impl
