/*
 * Decides from a URL's text alone whether private data may be sent to it. keepsPrivate() runs its
 * checks in order and stops at the first that fails: the characters, the scheme, the host taken by
 * hostOf(), then, for http, whether that host is loopback. No name is resolved here, and no state
 * is kept between calls.
 */
#include "platform/net/UrlPolicy.h"

#include <cctype>

namespace platform::net {

namespace {

std::string lower(std::string s) {
    for (auto& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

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
        // One to three digits reach std::stoi, so it can neither throw nor overflow.
        if (std::stoi(part) > 255 || (parts == 0 && part != "127")) return false;
        ++parts;
        from = dot + 1;
    }
    return parts == 4;
}

}  // namespace

bool UrlPolicy::sendable(const std::string& url) {
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F) return false;
    return !url.empty();
}

std::string UrlPolicy::hostOf(const std::string& url) {
    const size_t scheme = url.find("://");
    if (scheme == std::string::npos) return {};
    std::string host = url.substr(scheme + 3);
    host = host.substr(0, host.find_first_of("/?#"));
    if (const size_t at = host.rfind('@'); at != std::string::npos) host = host.substr(at + 1);
    if (!host.empty() && host.front() == '[') {
        const size_t close = host.find(']');
        host = host.substr(1, close == std::string::npos ? std::string::npos : close - 1);
    } else {
        host = host.substr(0, host.find(':'));
    }
    return lower(host);
}

bool UrlPolicy::isLoopbackHost(const std::string& host) {
    const std::string h = lower(host);
    return h == "localhost" || h == "::1" || isLoopbackIpv4(h);
}

bool UrlPolicy::keepsPrivate(const std::string& url, const std::string& what, std::string* why) {
    auto fail = [&](const std::string& text) {
        if (why) *why = what + " " + text;
        return false;
    };
    if (url.empty()) return fail("is empty");
    if (!sendable(url)) return fail("holds blanks or control characters");
    const size_t scheme = url.find("://");
    if (scheme == std::string::npos) return fail("has no scheme");
    const std::string name = lower(url.substr(0, scheme));
    if (name != "https" && name != "http") return fail("is neither https nor http");
    const std::string host = hostOf(url);
    if (host.empty()) return fail("has no host");
    if (name == "http" && !isLoopbackHost(host)) return fail("is plain http to a host that is not loopback");
    return true;
}

}  // namespace platform::net
