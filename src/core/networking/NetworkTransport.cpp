/*
 * Gives networking code one place to get its HTTP client, main loop, clock and URL checks. An
 * installed client takes precedence; otherwise a default one is made on first use and bound to the
 * current main loop.
 */
#include "core/networking/NetworkTransport.h"

#include "platform/net/HttpClient.h"
#include "platform/net/UrlPolicy.h"
#include "platform/runtime/LoopQueue.h"

namespace core::networking {

namespace {
platform::net::HttpClient* g_installed = nullptr;
platform::net::HttpClient* g_default = nullptr;
platform::runtime::LoopQueue* g_defaultLoop = nullptr;
}  // namespace

platform::net::HttpClient& NetworkTransport::client() {
    if (g_installed) return *g_installed;
    platform::runtime::LoopQueue& main = platform::runtime::LoopQueue::main();
    // A default client is tied to its loop, so a different main loop gets a new one; the earlier
    // client is not deleted.
    if (!g_default || g_defaultLoop != &main) {
        // Made once per main loop and kept for the process: requests may be in
        // flight until the very end.
        g_default = new platform::net::HttpClient(main);
        g_defaultLoop = &main;
    }
    return *g_default;
}

// The pointer is not owned and must outlive its use; null brings back the default client.
void NetworkTransport::setClient(platform::net::HttpClient* client) { g_installed = client; }

platform::runtime::LoopQueue& NetworkTransport::loop() { return platform::runtime::LoopQueue::main(); }

int64_t NetworkTransport::nowMs() { return loop().nowMs(); }

bool NetworkTransport::sendableUrl(const std::string& url) { return platform::net::UrlPolicy::sendable(url); }

bool NetworkTransport::usableServiceUrl(const std::string& url, std::string* why) {
    if (url.empty()) {
        // The reason is optional, so why may be null.
        if (why) *why = "no common-service URL";
        return false;
    }
    return platform::net::UrlPolicy::keepsPrivate(url, "the common-service URL", why);
}

// Cuts at whichever of "?" and "#" comes first: "a/b?x=1#y" gives "a/b". With neither, npos keeps
// the whole text.
std::string NetworkTransport::withoutQuery(const std::string& url) { return url.substr(0, url.find_first_of("?#")); }

}  // namespace core::networking
