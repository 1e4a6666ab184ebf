/*
 * Keeps visitor, session and campaign state between hits and carries it across sites as linker
 * text. A hit first goes through beginHit, which renews timed-out cookies and decides whether a
 * session starts; the caller then works on the same record through cookies(). Records are keyed by
 * domain and path, in a map shared by the process or, for a volatile buffer, in its own.
 * linkerData and readLinker are the two directions of one text format and must change together.
 */
#include "tavrin/analytics/ga/web/Buffer.h"

#include <charconv>
#include <vector>

#include "tavrin/analytics/ga/web/Configuration.h"
#include "tavrin/analytics/ga/web/DebugConfiguration.h"
#include "util/PercentCoding.h"

namespace tavrin::analytics::ga::web {

namespace {
// Built on first use. References handed out by cookies() survive later insertions, as a std::map
// never moves its entries, but not clearJar().
std::map<std::string, Cookies>& processJar() {
    static std::map<std::string, Cookies> jar;
    return jar;
}

// Keeps empty pieces, so "a..b" gives three and an empty text gives one; readLinker relies on that
// to count fields. The pieces are views and need the source text to stay alive.
std::vector<std::string_view> split(std::string_view text, char sep) {
    std::vector<std::string_view> out;
    size_t from = 0;
    while (true) {
        const size_t at = text.find(sep, from);
        out.push_back(text.substr(from, at - from));
        if (at == std::string_view::npos) return out;
        from = at + 1;
    }
}

// Accepts a number only when it fills the text: "12" passes, while "12x", "-1", an empty text and
// an overflowing value fail.
template <class T>
bool whole(std::string_view text, T& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && out >= 0;
}
}  // namespace

Buffer::Buffer(std::shared_ptr<const Configuration> config, std::shared_ptr<const DebugConfiguration> debug, bool isVolatile)
    : _config(std::move(config)), _debug(std::move(debug)), _volatile(isVolatile) {}

std::map<std::string, Cookies>& Buffer::jar() { return _volatile ? _own : processJar(); }
const std::map<std::string, Cookies>& Buffer::jar() const { return _volatile ? _own : processJar(); }

// The path is read at each call, so changing cookiePath switches to another record.
Cookies& Buffer::cookies(const std::string& domain) { return jar()[key(domain, _config->cookiePath)]; }

bool Buffer::beginHit(const std::string& domain, int64_t now, const std::function<std::string()>& freshVisitorId) {
    Cookies& c = cookies(domain);
    if (c.visitorId.empty() || now - c.lastHit > _config->cookieTimeout) {
        // Fresh cookies keep a custom variable set before the first hit; timed-out ones go whole.
        const std::string customVar = c.visitorId.empty() ? c.customVar : std::string();
        if (_debug && !c.visitorId.empty()) _debug->trace("cookies of " + domain + " timed out");
        c = Cookies{};
        c.customVar = customVar;
        c.visitorId = freshVisitorId();
        c.firstVisit = now;
    }
    // With the default 1800 seconds, a hit exactly 1800 after the last one continues the session
    // and one at 1801 begins a new one.
    const bool begins = _resetSession || c.sessionCount == 0 || now - c.lastHit > _config->sessionTimeout;
    _resetSession = false;
    if (begins) {
        // A first session is its own predecessor, so the previous time is never left at zero here.
        c.previousSession = c.sessionCount == 0 ? now : c.currentSession;
        c.currentSession = now;
        ++c.sessionCount;
    }
    // Must follow both time-out tests, which need the time of the hit before this one.
    c.lastHit = now;
    return begins;
}

void Buffer::copyCookies(const std::string& domain, const std::string& toPath) {
    const Cookies c = cookies(domain);
    jar()[key(domain, toPath)] = c;
}

std::string Buffer::linkerData(const Cookies& c) {
    const Campaign& k = c.campaign;
    // The id's own dots would split the record: they are encoded too.
    std::string id;
    for (char ch : util::PercentCoding::encodeComponent(c.visitorId)) id += ch == '.' ? std::string("%2E") : std::string(1, ch);
    return "__utma=" + id + "." + std::to_string(c.firstVisit) + "." +
           std::to_string(c.previousSession) + "." + std::to_string(c.currentSession) + "." +
           std::to_string(c.sessionCount) + "&__utmz=" +
           util::PercentCoding::encodeComponent(k.source + "|" + k.medium + "|" + k.name + "|" + k.term + "|" + k.content);
}

// Leaves the target untouched on failure. A campaign without exactly five parts is dropped, yet
// the visitor is still taken.
bool Buffer::readLinker(std::string_view variables, Cookies& into) {
    std::string_view utma, utmz;
    bool hasUtmz = false;
    for (std::string_view pair : split(variables, '&')) {
        if (pair.rfind("__utma=", 0) == 0) utma = pair.substr(7);
        else if (pair.rfind("__utmz=", 0) == 0) utmz = pair.substr(7), hasUtmz = true;
    }
    const std::vector<std::string_view> a = split(utma, '.');
    if (a.size() != 5 || a[0].empty()) return false;
    Cookies c;
    c.visitorId = util::PercentCoding::decodeComponent(a[0]);
    if (!whole(a[1], c.firstVisit) || !whole(a[2], c.previousSession) || !whole(a[3], c.currentSession) ||
        !whole(a[4], c.sessionCount))
        return false;
    if (hasUtmz) {
        const std::string campaign = util::PercentCoding::decodeComponent(utmz);
        const std::vector<std::string_view> z = split(campaign, '|');
        if (z.size() == 5) c.campaign = {std::string(z[0]), std::string(z[1]), std::string(z[2]), std::string(z[3]), std::string(z[4])};
    }
    // The text carries no last hit, so the session's start stands in: a session begun at 1000 and
    // linked at 2900 is 1900 seconds old and is renewed by beginHit under the default time-out.
    c.lastHit = c.currentSession;
    into = c;
    return true;
}

void Buffer::clearJar() { processJar().clear(); }

}  // namespace tavrin::analytics::ga::web
