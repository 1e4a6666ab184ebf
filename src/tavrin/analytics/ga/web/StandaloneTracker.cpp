/*
 * Turns page views, events and orders into lists of measurement fields and sends each list as one
 * hit. Every sending method ends in hit(), which adds the account and a source for the visitor id
 * and passes all of it to the shared request. Settings calls only write to the shared
 * configuration, while session, cookie and linker work goes to the buffer. Orders are the
 * exception to immediate sending: addTrans() and addItem() gather them in memory until
 * trackTrans() sends them.
 */
#include "tavrin/analytics/ga/web/StandaloneTracker.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/crypto/Guid.h"
#include "tavrin/analytics/ga/web/AdNetworkGlobals.h"
#include "tavrin/analytics/ga/web/Buffer.h"
#include "tavrin/analytics/ga/web/Configuration.h"
#include "tavrin/analytics/ga/web/DebugConfiguration.h"
#include "tavrin/analytics/ga/web/DocumentInfo.h"
#include "tavrin/analytics/ga/web/Environment.h"
#include "tavrin/analytics/ga/web/GIFRequest.h"

namespace tavrin::analytics::ga::web {

using platform::net::HttpFields;

namespace {
// The shortest decimal text that reads back as the number.
std::string decimal(double v) {
    // The shortest form of a double needs at most 24 characters, so it fits: 19.99 gives "19.99"
    // and 20.0 gives "20".
    char buf[32];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}
}  // namespace

// Only stores what it is given. The debug configuration and the ad network may be null and are
// tested before use; the configuration, environment and buffer are used untested and must not be
// null.
StandaloneTracker::StandaloneTracker(std::string account, std::shared_ptr<Configuration> config,
                                     std::shared_ptr<DebugConfiguration> debug, std::shared_ptr<Environment> environment,
                                     std::shared_ptr<Buffer> buffer, GIFRequest& request,
                                     std::shared_ptr<AdNetworkGlobals> adNetwork)
    : _account(std::move(account)),
      _config(std::move(config)),
      _debug(std::move(debug)),
      _environment(std::move(environment)),
      _buffer(std::move(buffer)),
      _request(request),
      _adNetwork(std::move(adNetwork)) {}

bool StandaloneTracker::hit(const std::string& type, const HttpFields& fields) {
    // The visitor id is passed as a function, so an id is looked up or generated only if the
    // request calls for one. An id shared by the ad network wins; without a network, or when its
    // id is empty, a new GUID is made.
    return _request.send(_account, type, fields, [this] {
        const std::string shared = _adNetwork ? _adNetwork->visitorId() : std::string();
        return shared.empty() ? platform::crypto::Guid::generate() : shared;
    });
}

void StandaloneTracker::resetSession() { _buffer->resetSession(); }
// NaN is caught first because clamp() would let it through; it counts as 1, so everybody is
// sampled. Otherwise 1.5 becomes 1 and -0.2 becomes 0.
void StandaloneTracker::setSampleRate(double newRate) { _config->sampleRate = std::isnan(newRate) ? 1 : std::clamp(newRate, 0.0, 1.0); }
void StandaloneTracker::setSessionTimeout(int newTimeout) { _config->sessionTimeout = newTimeout; }
// Changes the cookies of the domain the request currently names; no hit is sent by this call.
void StandaloneTracker::setVar(const std::string& newVal) { _buffer->cookies(_request.cookieDomain()).customVar = newVal; }

void StandaloneTracker::trackPageview(const std::string& pageURL) {
    HttpFields fields{{"dp", pageURL.empty() ? std::string("/") : pageURL}};
    // The title is left out when detection is off or the document has none, so "dt" is never sent
    // empty.
    if (_config->detectTitle && !_environment->document().title().empty())
        fields.emplace_back("dt", _environment->document().title());
    hit("pageview", fields);
}

// True means that the event was complete and handed to the request; the result of hit() is not
// passed on.
bool StandaloneTracker::trackEvent(const std::string& category, const std::string& action,
                                   const std::optional<std::string>& label, double value) {
    if (category.empty() || action.empty()) {
        if (_debug) _debug->trace("an event needs a category and an action");
        return false;
    }
    HttpFields fields{{"ec", category}, {"ea", action}};
    // Only a missing label is left out; a label that is present but empty is still sent.
    if (label) fields.emplace_back("el", *label);
    // The value goes out as a whole number, halves rounded away from zero: 2.5 is sent as "3". NaN
    // and infinity have no whole number, so the field is dropped and the event still goes out.
    if (std::isfinite(value)) fields.emplace_back("ev", std::to_string(int64_t(std::llround(value))));
    hit("event", fields);
    return true;
}

// Finds the order or appends an empty one, which keeps order ids unique in the list. The reference
// may dangle once another order is appended, so use it at once.
StandaloneTracker::Transaction& StandaloneTracker::transaction(const std::string& orderId) {
    for (Transaction& t : _transactions)
        if (t.orderId == orderId) return t;
    // The other members keep their defaults: an order known only from addItem() is later sent with
    // total, tax and shipping "0".
    _transactions.push_back(Transaction{orderId});
    return _transactions.back();
}

void StandaloneTracker::addTrans(const std::string& orderId, const std::string& affiliation, double total, double tax,
                                 double shipping, const std::string& city, const std::string& state,
                                 const std::string& country) {
    // Overwrites a known order in place, items included, so addTrans() has to come before the
    // addItem() calls of its order.
    transaction(orderId) = Transaction{orderId, affiliation, city, state, country, total, tax, shipping, {}};
}

void StandaloneTracker::addItem(const std::string& orderId, const std::string& sku, const std::string& name,
                                const std::string& category, double price, int quantity) {
    transaction(orderId).items.push_back(Item{sku, name, category, price, quantity});
}

void StandaloneTracker::trackTrans() {
    std::vector<Transaction> sending;
    // The list is emptied before the first hit, so orders added while sending land in the new list
    // and cannot disturb this loop.
    sending.swap(_transactions);
    for (const Transaction& t : sending) {
        HttpFields fields{{"ti", t.orderId}, {"tr", decimal(t.total)}, {"tt", decimal(t.tax)}, {"ts", decimal(t.shipping)}};
        // Inserted right after the order id, which gives the order ti, ta, tr, tt, ts.
        if (!t.affiliation.empty()) fields.insert(fields.begin() + 1, {"ta", t.affiliation});
        // The place of the sale has no measurement field: only the trace names it.
        std::string place;
        // Empty parts are skipped together with their separator: "Oslo", "" and "Norway" give
        // "Oslo, Norway".
        for (const std::string* part : {&t.city, &t.state, &t.country})
            if (!part->empty()) place += (place.empty() ? "" : ", ") + *part;
        if (!place.empty() && _debug) _debug->trace("transaction " + t.orderId + " of " + place);
        hit("transaction", fields);
        for (const Item& i : t.items) {
            // "ti" repeats the order id, which ties the item to the transaction sent just before
            // it.
            HttpFields item{{"ti", t.orderId}, {"in", i.name}, {"ip", decimal(i.price)}, {"iq", std::to_string(i.quantity)}};
            if (!i.sku.empty()) item.emplace_back("ic", i.sku);
            if (!i.category.empty()) item.emplace_back("iv", i.category);
            hit("item", item);
        }
    }
}

std::shared_ptr<EventTracker> StandaloneTracker::createEventTracker(const std::string& objName) {
    return std::make_shared<EventTracker>(objName, *this);
}

void StandaloneTracker::setCampaignContentKey(const std::string& key) { _config->campaignContentKey = key; }
void StandaloneTracker::setCampaignMediumKey(const std::string& key) { _config->campaignMediumKey = key; }
void StandaloneTracker::setCampaignNameKey(const std::string& key) { _config->campaignNameKey = key; }
void StandaloneTracker::setCampaignNOKey(const std::string& key) { _config->campaignNoOverrideKey = key; }
void StandaloneTracker::setCampaignSourceKey(const std::string& key) { _config->campaignSourceKey = key; }
void StandaloneTracker::setCampaignTermKey(const std::string& key) { _config->campaignTermKey = key; }
void StandaloneTracker::setCampaignTrack(bool enable) { _config->campaignTracking = enable; }

void StandaloneTracker::setCookieTimeout(int newDefaultTimeout) { _config->cookieTimeout = newDefaultTimeout; }
void StandaloneTracker::setCookiePath(const std::string& newCookiePath) { _config->cookiePath = newCookiePath; }

void StandaloneTracker::cookiePathCopy(const std::string& newPath) {
    // The copy is made while the configuration still holds the old path; only then does the new
    // one take over.
    _buffer->copyCookies(_request.cookieDomain(), newPath);
    _config->cookiePath = newPath;
}

void StandaloneTracker::setAllowAnchor(bool enable) { _config->allowAnchor = enable; }
void StandaloneTracker::setAllowHash(bool enable) { _config->allowHash = enable; }
void StandaloneTracker::setAllowLinker(bool enable) { _config->allowLinker = enable; }
void StandaloneTracker::setDomainName(const std::string& newDomainName) { _config->domainName = newDomainName; }

// The linker data joins what is already there. With useHash, "/a" becomes "/a#" plus data and
// "/a#top" becomes "/a#top&" plus data. Without it the data goes into the query, before any
// fragment: "/a?x=1#top" becomes "/a?x=1&", data, "#top".
std::string StandaloneTracker::link(const std::string& targetUrl, bool useHash) {
    if (!_config->allowLinker) return targetUrl;
    const std::string data = Buffer::linkerData(_buffer->cookies(_request.cookieDomain()));
    if (useHash) return targetUrl + (targetUrl.find('#') == std::string::npos ? "#" : "&") + data;
    const size_t hash = targetUrl.find('#');
    // With no "#" the position is npos, so the base is the whole URL and the fragment is empty.
    const std::string base = targetUrl.substr(0, hash), fragment = hash == std::string::npos ? "" : targetUrl.substr(hash);
    return base + (base.find('?') == std::string::npos ? "?" : "&") + data + fragment;
}

void StandaloneTracker::linkByPost(platform::data::Value& formObject, bool useHash) {
    // Anything but a map has no "action" to rewrite and is left untouched.
    if (!formObject.isMap()) return;
    formObject["action"] = link(formObject["action"].str(), useHash);
}

// The add calls append without looking for duplicates; the clear calls empty the whole list,
// including entries the configuration came with.
void StandaloneTracker::addIgnoredOrganic(const std::string& keyword) { _config->ignoredOrganic.push_back(keyword); }
void StandaloneTracker::clearIgnoredOrganic() { _config->ignoredOrganic.clear(); }
void StandaloneTracker::addIgnoredRef(const std::string& referrer) { _config->ignoredReferrals.push_back(referrer); }
void StandaloneTracker::clearIgnoredRef() { _config->ignoredReferrals.clear(); }
void StandaloneTracker::addOrganic(const std::string& engine, const std::string& keyword) {
    _config->organic.push_back({engine, keyword});
}
void StandaloneTracker::clearOrganic() { _config->organic.clear(); }

bool StandaloneTracker::getClientInfo() const { return _config->detectClientInfo; }
void StandaloneTracker::setClientInfo(bool enable) { _config->detectClientInfo = enable; }
bool StandaloneTracker::getDetectFlash() const { return _config->detectFlash; }
void StandaloneTracker::setDetectFlash(bool enable) { _config->detectFlash = enable; }
bool StandaloneTracker::getDetectTitle() const { return _config->detectTitle; }
void StandaloneTracker::setDetectTitle(bool enable) { _config->detectTitle = enable; }

std::string StandaloneTracker::getLocalGifPath() const { return _config->localGifPath; }
void StandaloneTracker::setLocalGifPath(const std::string& path) { _config->localGifPath = path; }
// The three mode calls write the same field, so the last one decides.
void StandaloneTracker::setLocalServerMode() { _config->serverMode = ServerOperationMode::Local; }
void StandaloneTracker::setRemoteServerMode() { _config->serverMode = ServerOperationMode::Remote; }
void StandaloneTracker::setLocalRemoteServerMode() { _config->serverMode = ServerOperationMode::Both; }
ServerOperationMode StandaloneTracker::getServiceMode() const { return _config->serverMode; }

}  // namespace tavrin::analytics::ga::web
