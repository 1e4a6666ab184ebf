/*
 * Forwards the tracking SDK's client to the shared network transport, so setClient here changes
 * the client there as well, and keeps the time-out itself.
 */
#include "tavrin/analytics/sdk/impl/HttpTransport.h"

#include "core/networking/NetworkTransport.h"

namespace tavrin::analytics::sdk::impl {

namespace {
int64_t g_timeoutMs = HttpTransport::DEFAULT_TIMEOUT_MS;
}  // namespace

platform::net::HttpClient& HttpTransport::client() { return core::networking::NetworkTransport::client(); }

void HttpTransport::setClient(platform::net::HttpClient* client) { core::networking::NetworkTransport::setClient(client); }

int64_t HttpTransport::timeoutMs() { return g_timeoutMs; }

// Zero or a negative value restores the default of 10000 ms.
void HttpTransport::setTimeoutMs(int64_t ms) { g_timeoutMs = ms > 0 ? ms : DEFAULT_TIMEOUT_MS; }

}  // namespace tavrin::analytics::sdk::impl
