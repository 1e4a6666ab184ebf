/*
 * Turns one tracker call into GET requests and reports how each ended. send() takes over linked
 * cookies, begins the hit in the buffer, settles the campaign, applies the sample rate, gathers
 * the fields and hands them to load() once per server. Each load later comes back through
 * finish(), which picks one of the virtual handlers. The cookies in the shared buffer carry
 * visitor and session from one hit to the next, so the order of the steps in send() matters.
 */
#include "tavrin/analytics/ga/web/GIFRequest.h"

#include <algorithm>
#include <cstdint>

#include "platform/net/HttpClient.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/LoopQueue.h"
#include "tavrin/analytics/ga/web/Configuration.h"
#include "tavrin/analytics/ga/web/DebugConfiguration.h"
#include "tavrin/analytics/ga/web/DocumentInfo.h"
#include "tavrin/analytics/ga/web/Environment.h"
#include "tavrin/analytics/ga/web/UrlParts.h"
#include "tavrin/analytics/sdk/impl/HttpClient.h"
#include "tavrin/analytics/sdk/impl/HttpTransport.h"

namespace tavrin::analytics::ga::web {

using platform::events::Event;
using platform::net::HttpFields;

namespace {
// An empty part matches nothing; find() would otherwise report it in every host, and one blank
// ignore entry would suppress all referrals.
bool contains(std::string_view text, std::string_view part) { return !part.empty() && text.find(part) != std::string_view::npos; }

void addIfAny(HttpFields& fields, const char* name, const std::string& value) {
    if (!value.empty()) fields.emplace_back(name, value);
}
}  // namespace

GIFRequest::GIFRequest(std::shared_ptr<Configuration> config, std::shared_ptr<DebugConfiguration> debug,
                       std::shared_ptr<Buffer> buffer, std::shared_ptr<Environment> environment)
    : _config(std::move(config)), _debug(std::move(debug)), _buffer(std::move(buffer)), _environment(std::move(environment)) {}

// Expires the weak pointers held by loads still under way, so a late answer does not call into a
// destroyed request.
GIFRequest::~GIFRequest() { _alive.reset(); }

std::string GIFRequest::cookieDomain() const {
    return _config->domainName == "auto" || _config->domainName.empty() ? _environment->domain() : _config->domainName;
}

std::string GIFRequest::localUrl() const {
    const std::string& path = _config->localGifPath;
    if (path.find("://") != std::string::npos) return path;
    const UrlParts page(_environment->document().location());
    // Only an http or https page lends its origin; a page opened from a file, like a missing page,
    // falls back to the collect URL's server.
    const std::string origin = page.scheme == "http" || page.scheme == "https" ? page.origin : UrlParts(_config->remoteGifUrl).origin;
    return origin + (path.empty() || path.front() != '/' ? "/" : "") + path;
}

bool GIFRequest::inSample(const std::string& visitorId, double rate) {
    if (rate >= 1) return true;
    // Written as a negation so that a NaN rate sends nothing as well.
    if (!(rate > 0)) return false;
    uint32_t h = 2166136261u;  // FNV-1a
    for (unsigned char c : visitorId) h = (h ^ c) * 16777619u;
    return double(h % 10000) < rate * 10000;
}

// Sources are tried in order: tagged location, search engine, then plain referral. A location
// without a campaign source is not tagged, whatever other campaign variables it has.
std::optional<Campaign> GIFRequest::campaignOfPage(bool& noOverride) const {
    noOverride = false;
    const Configuration& c = *_config;
    if (!c.campaignTracking) return std::nullopt;
    const UrlParts page(_environment->document().location());
    std::string variables = page.query;
    if (c.allowAnchor && !page.fragment.empty()) variables += (variables.empty() ? "" : "&") + page.fragment;
    if (auto source = UrlParts::variable(variables, c.campaignSourceKey); source && !source->empty()) {
        noOverride = UrlParts::variable(variables, c.campaignNoOverrideKey).value_or("") == "1";
        return Campaign{*source, UrlParts::variable(variables, c.campaignMediumKey).value_or(""),
                        UrlParts::variable(variables, c.campaignNameKey).value_or(""),
                        UrlParts::variable(variables, c.campaignTermKey).value_or(""),
                        UrlParts::variable(variables, c.campaignContentKey).value_or("")};
    }
    const UrlParts referrer(_environment->document().referrer());
    if (referrer.host.empty()) return std::nullopt;
    for (const Configuration::Organic& o : c.organic) {
        if (!contains(referrer.host, o.engine)) continue;
        const auto keyword = UrlParts::variable(referrer.query, o.keyword);
        // A known engine that passes no keyword is not organic; if no other entry matches, its
        // host can still count as a referral below.
        if (!keyword) continue;
        if (std::find(c.ignoredOrganic.begin(), c.ignoredOrganic.end(), *keyword) != c.ignoredOrganic.end())
            return Campaign{"(direct)", "(none)", "(direct)", "", ""};
        return Campaign{o.engine, "organic", "(organic)", *keyword, ""};
    }
    if (auto host = referralHost()) return Campaign{*host, "referral", "(referral)", "", referrer.path};
    return std::nullopt;
}

// The own domain is compared exactly, so one of its subdomains counts as a referral unless it is
// ignored.
std::optional<std::string> GIFRequest::referralHost() const {
    const UrlParts referrer(_environment->document().referrer());
    if (referrer.host.empty() || referrer.host == _environment->domain()) return std::nullopt;
    for (const std::string& ignored : _config->ignoredReferrals)
        if (contains(referrer.host, ignored)) return std::nullopt;
    return referrer.host;
}

void GIFRequest::takeLinker(const std::string& domain) {
    if (_linkerRead) return;
    // Set before the switch is tested: the location is examined at the first send only, and
    // turning allowLinker on afterwards has no effect on this request.
    _linkerRead = true;
    if (!_config->allowLinker) return;
    const UrlParts page(_environment->document().location());
    Cookies linked;
    // The query wins; the fragment is read only when the query holds no whole linker data.
    if (Buffer::readLinker(page.query, linked) || (_config->allowHash && Buffer::readLinker(page.fragment, linked))) {
        _buffer->cookies(domain) = linked;
        if (_debug) _debug->trace("took the linked visitor " + linked.visitorId);
    }
}

// True means the hit was handed to the loads, not that it arrived; the handlers tell that later.
bool GIFRequest::send(const std::string& account, const std::string& hitType, const HttpFields& hitFields,
                      const std::function<std::string()>& newVisitorId) {
    const std::string domain = cookieDomain();
    // Must come before beginHit, which would otherwise create a fresh visitor id or extend the old
    // visitor's session.
    takeLinker(domain);
    // Cookie times and time-outs are in seconds, the clock in milliseconds.
    const int64_t now = platform::runtime::wallClock().nowEpochMs() / 1000;
    const bool sessionStart = _buffer->beginHit(domain, now, newVisitorId);
    Cookies& cookies = _buffer->cookies(domain);
    // The campaign is settled once per session, so later hits repeat the stored one.
    if (sessionStart) {
        bool keep = false;
        if (auto campaign = campaignOfPage(keep)) {
            // A no-override request protects any stored campaign, "(direct)" included; only an
            // empty one is filled.
            if (!keep || cookies.campaign.empty()) cookies.campaign = *campaign;
        } else if (cookies.campaign.empty() && _config->campaignTracking) {
            cookies.campaign = Campaign{"(direct)", "(none)", "(direct)", "", ""};
        }
    }
    // Tested after the cookies were updated, so sessions of a visitor outside the sample keep
    // counting although nothing is sent.
    if (!inSample(cookies.visitorId, _config->sampleRate)) {
        if (_debug) _debug->trace("visitor " + cookies.visitorId + " is outside the sample: no " + hitType + " hit");
        return false;
    }
    HttpFields fields{{"v", PROTOCOL_VERSION}, {"tid", account}, {"cid", cookies.visitorId}, {"t", hitType},
                      {"dh", _environment->domain()}};
    if (sessionStart) {
        fields.emplace_back("sc", "start");
        if (referralHost()) fields.emplace_back("dr", _environment->document().referrer());
    }
    if (_config->campaignTracking) {
        const Campaign& k = cookies.campaign;
        addIfAny(fields, "cs", k.source);
        addIfAny(fields, "cm", k.medium);
        addIfAny(fields, "cn", k.name);
        addIfAny(fields, "ck", k.term);
        addIfAny(fields, "cc", k.content);
    }
    addIfAny(fields, "cd1", cookies.customVar);
    if (_config->detectClientInfo) {
        addIfAny(fields, "ul", _environment->language());
        addIfAny(fields, "sr", _environment->screenResolution());
        addIfAny(fields, "an", _environment->appName());
        addIfAny(fields, "av", _environment->appVersion());
    }
    if (_config->detectFlash) addIfAny(fields, "fl", _environment->pluginVersion());
    // Appended, not merged: a hit field named like a measurement field is sent beside it instead
    // of replacing it.
    fields.insert(fields.end(), hitFields.begin(), hitFields.end());
    if (_debug && _debug->verbose) {
        std::string line = hitType + " hit:";
        for (const auto& [k, v] : fields) line += " " + k + "=" + v;
        _debug->trace(line);
    }
    const ServerOperationMode mode = _config->serverMode;
    // A mode that is neither Remote nor Local passes both tests: two loads with the same fields,
    // and two outcomes for one hit.
    if (mode != ServerOperationMode::Remote) load(localUrl(), fields, hitType);
    if (mode != ServerOperationMode::Local) load(_config->remoteGifUrl, fields, hitType);
    return true;
}

// The count rises before either way out, and both lead to finish(), which lowers it again.
void GIFRequest::load(const std::string& url, const HttpFields& fields, const std::string& hitType) {
    std::weak_ptr<bool> alive = _alive;
    ++_inFlight;
    auto finishing = [this, alive, hitType](std::string_view type, int status) {
        // The token is tested before any member is touched, since the captured pointer may already
        // dangle.
        if (!alive.expired()) finish(type, hitType, status);
    };
    if (!sdk::impl::HttpClient::sendable(url)) {
        // Posted to the main loop so that even a URL that cannot be sent is reported like other
        // failures, with status 0.
        platform::runtime::LoopQueue::main().post([finishing] { finishing(Event::IO_ERROR, 0); });
        return;
    }
    platform::net::HttpRequest request;
    request.method = platform::net::HttpRequest::Method::Get;
    request.url = url;
    request.query = fields;
    request.timeoutMs = sdk::impl::HttpTransport::timeoutMs();
    request.maxBodyBytes = 0;  // only the status counts
    platform::net::HttpHandlers handlers;
    handlers.onComplete = [finishing](const platform::net::HttpResponse& r) {
        // An answer is not yet a success: 204 completes, while 404 becomes an IO error that keeps
        // its status.
        finishing(r.status >= 200 && r.status < 300 ? Event::COMPLETE : Event::IO_ERROR, r.status);
    };
    handlers.onError = [finishing](const platform::net::HttpError& e) {
        finishing(e.kind == platform::net::HttpError::Kind::Security ? Event::SECURITY_ERROR : Event::IO_ERROR, e.status);
    };
    sdk::impl::HttpTransport::client().send(request, std::move(handlers));
}

void GIFRequest::finish(std::string_view type, const std::string& hitType, int status) {
    // Lowered before the handler runs, so a handler that reads inFlight() no longer counts this
    // load; after the first of two outcomes it sees 1.
    --_inFlight;
    Event event(type, false, platform::data::Value::map({{"t", hitType}, {"status", status}}));
    if (type == Event::COMPLETE) onComplete(event);
    else if (type == Event::SECURITY_ERROR) onSecurityError(event);
    else onIOError(event);
}

// The base handlers only trace, and do nothing without a debug configuration; an override that
// skips them loses that line.
void GIFRequest::onSecurityError(Event& event) {
    if (_debug) _debug->trace("hit refused by TLS: " + event.data().dump());
}

void GIFRequest::onIOError(Event& event) {
    if (_debug) _debug->trace("hit failed: " + event.data().dump());
}

void GIFRequest::onComplete(Event& event) {
    if (_debug) _debug->trace("hit sent: " + event.data().dump());
}

}  // namespace tavrin::analytics::ga::web
