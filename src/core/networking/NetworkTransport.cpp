#include "core/networking/NetworkTransport.h"

#include <cctype>

#include "platform/net/HttpClient.h"
#include "platform/runtime/LoopQueue.h"

namespace core::networking {

namespace {
platform::net::HttpClient* g_installed = nullptr;
platform::net::HttpClient* g_default = nullptr;
platform::runtime::LoopQueue* g_defaultLoop = nullptr;

// 127.x.y.z, written as four decimal numbers.
bool isLoopbackIpv4(const std::string& host) {
    int parts = 0;
    size_t from = 0;
    while (from <= host.size()) {
        size_t dot = host.find('.', from);
        if (dot == std::string::npos) dot = host.size();
        const std::string part = host.substr(from, dot - from);
        if (part.empty() || part.size() > 3) return false;
        for (char c : part)
            if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        if (std::stoi(part) > 255 || (parts == 0 && part != "127")) return false;
        ++parts;
        from = dot + 1;
    }
    return parts == 4;
}

std::string lower(std::string s) {
    for (auto& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
}  // namespace

platform::net::HttpClient& NetworkTransport::client() {
    if (g_installed) return *g_installed;
    platform::runtime::LoopQueue& main = platform::runtime::LoopQueue::main();
    if (!g_default || g_defaultLoop != &main) {
        // Made once per main loop and kept for the process: requests may be in
        // flight until the very end.
        g_default = new platform::net::HttpClient(main);
        g_defaultLoop = &main;
    }
    return *g_default;
}

void NetworkTransport::setClient(platform::net::HttpClient* client) { g_installed = client; }

platform::runtime::LoopQueue& NetworkTransport::loop() { return platform::runtime::LoopQueue::main(); }

int64_t NetworkTransport::nowMs() { return loop().nowMs(); }

bool NetworkTransport::sendableUrl(const std::string& url) {
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F) return false;
    return !url.empty();
}

bool NetworkTransport::usableServiceUrl(const std::string& url, std::string* why) {
    auto fail = [why](const char* text) {
        if (why) *why = text;
        return false;
    };
    if (url.empty()) return fail("no common-service URL");
    if (!sendableUrl(url)) return fail("the common-service URL holds blanks or control characters");
    const size_t scheme = url.find("://");
    if (scheme == std::string::npos) return fail("the common-service URL has no scheme");
    const std::string name = lower(url.substr(0, scheme));
    std::string host = url.substr(scheme + 3);
    host = host.substr(0, host.find_first_of("/?#"));
    if (const size_t at = host.rfind('@'); at != std::string::npos) host = host.substr(at + 1);
    if (!host.empty() && host.front() == '[') {
        host = host.substr(1, host.find(']') == std::string::npos ? std::string::npos : host.find(']') - 1);
    } else {
        host = host.substr(0, host.find(':'));
    }
    host = lower(host);
    if (host.empty()) return fail("the common-service URL has no host");
    if (name == "https") return true;
    if (name == "http") {
        if (host == "localhost" || host == "::1" || isLoopbackIpv4(host)) return true;
        return fail("the common-service URL is plain http to a host that is not loopback");
    }
    return fail("the common-service URL is neither https nor http");
}

std::string NetworkTransport::withoutQuery(const std::string& url) { return url.substr(0, url.find_first_of("?#")); }

}  // namespace core::networking
