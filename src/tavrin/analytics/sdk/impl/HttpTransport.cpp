#include "tavrin/analytics/sdk/impl/HttpTransport.h"

#include "platform/net/HttpClient.h"
#include "platform/runtime/LoopQueue.h"

namespace tavrin::analytics::sdk::impl {

namespace {
platform::net::HttpClient* g_installed = nullptr;
platform::net::HttpClient* g_default = nullptr;
platform::runtime::LoopQueue* g_defaultLoop = nullptr;
int64_t g_timeoutMs = HttpTransport::DEFAULT_TIMEOUT_MS;
}  // namespace

platform::net::HttpClient& HttpTransport::client() {
    if (g_installed) return *g_installed;
    platform::runtime::LoopQueue& main = platform::runtime::LoopQueue::main();
    if (!g_default || g_defaultLoop != &main) {
        // Kept for the process: requests may be in flight until the very end.
        g_default = new platform::net::HttpClient(main);
        g_defaultLoop = &main;
    }
    return *g_default;
}

void HttpTransport::setClient(platform::net::HttpClient* client) { g_installed = client; }

int64_t HttpTransport::timeoutMs() { return g_timeoutMs; }

void HttpTransport::setTimeoutMs(int64_t ms) { g_timeoutMs = ms > 0 ? ms : DEFAULT_TIMEOUT_MS; }

}  // namespace tavrin::analytics::sdk::impl
