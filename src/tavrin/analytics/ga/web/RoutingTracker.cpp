/*
 * Forwards tracker calls to trackers it does not own, through two hooks that a subclass supplies.
 * Calls without a result are packed into a function object and handed to route(), which may run it
 * at once or later. Calls that need a result ask answering() and fall back to a fixed default when
 * it gives null. trackEvent() uses both ways: the answering tracker if there is one, otherwise
 * route(). Since a packed call can run after the caller has returned, it carries its own copies of
 * the arguments.
 */
#include "tavrin/analytics/ga/web/RoutingTracker.h"

#include "tavrin/analytics/ga/web/Configuration.h"
#include "tavrin/analytics/ga/web/StandaloneTracker.h"

namespace tavrin::analytics::ga::web {

// In these one-line getters answering() is called once for the test and again for the use, so an
// override must not turn null between the two calls.
std::string RoutingTracker::getAccount() const { return answering() ? answering()->getAccount() : std::string(); }
// The default is the constant of the sending tracker, so the version is the same with or without
// an answering tracker.
std::string RoutingTracker::getVersion() const { return answering() ? answering()->getVersion() : StandaloneTracker::VERSION; }
bool RoutingTracker::getClientInfo() const { return answering() ? answering()->getClientInfo() : true; }
bool RoutingTracker::getDetectFlash() const { return answering() ? answering()->getDetectFlash() : true; }
bool RoutingTracker::getDetectTitle() const { return answering() ? answering()->getDetectTitle() : true; }
std::string RoutingTracker::getLocalGifPath() const {
    // The default is read from a freshly made Configuration, so it follows that type's own initial
    // value instead of repeating it here.
    return answering() ? answering()->getLocalGifPath() : Configuration().localGifPath;
}
ServerOperationMode RoutingTracker::getServiceMode() const {
    return answering() ? answering()->getServiceMode() : ServerOperationMode::Remote;
}

bool RoutingTracker::trackEvent(const std::string& category, const std::string& action,
                                const std::optional<std::string>& label, double value) {
    // With an answering tracker the event goes straight to it and its verdict is returned; route()
    // is not called, so a subclass that counts or queues calls there does not see this event.
    if (IGATracker* t = answering()) return t->trackEvent(category, action, label, value);
    // Nobody can give a verdict now, so the same test as in StandaloneTracker::trackEvent is made
    // here, before the call is packed.
    if (category.empty() || action.empty()) return false;
    // The parameters are references, but [=] copies the strings and the optional label themselves,
    // so the call stays valid after this method returns. The result of the later call is dropped:
    // true means accepted, not sent.
    route("trackEvent", [=](IGATracker& t) { t.trackEvent(category, action, label, value); });
    return true;
}

std::shared_ptr<EventTracker> RoutingTracker::createEventTracker(const std::string& objName) {
    if (IGATracker* t = answering()) return t->createEventTracker(objName);
    // The event tracker keeps a plain reference to this object, so this object must outlive it.
    // Its events come in through trackEvent() above and look for an answering tracker anew each
    // time.
    return std::make_shared<EventTracker>(objName, *this);
}

std::string RoutingTracker::link(const std::string& targetUrl, bool useHash) {
    return answering() ? answering()->link(targetUrl, useHash) : targetUrl;
}

// The form is changed in place for the caller, so the call cannot be put off through route();
// without an answering tracker the form stays as it is.
void RoutingTracker::linkByPost(platform::data::Value& formObject, bool useHash) {
    if (IGATracker* t = answering()) t->linkByPost(formObject, useHash);
}

// From here on each method passes its own name and a function that repeats the call. The names are
// string literals, so route() may keep the pointer; a new method must name itself and call its
// namesake, as the compiler checks neither.
void RoutingTracker::resetSession() { route("resetSession", [](IGATracker& t) { t.resetSession(); }); }
void RoutingTracker::setSampleRate(double r) { route("setSampleRate", [r](IGATracker& t) { t.setSampleRate(r); }); }
void RoutingTracker::setSessionTimeout(int s) { route("setSessionTimeout", [s](IGATracker& t) { t.setSessionTimeout(s); }); }
void RoutingTracker::setVar(const std::string& v) { route("setVar", [v](IGATracker& t) { t.setVar(v); }); }
void RoutingTracker::trackPageview(const std::string& url) { route("trackPageview", [url](IGATracker& t) { t.trackPageview(url); }); }

void RoutingTracker::addTrans(const std::string& orderId, const std::string& affiliation, double total, double tax,
                              double shipping, const std::string& city, const std::string& state, const std::string& country) {
    // Copies every argument, as the order may be replayed after the caller's strings are gone. An
    // addItem() for the same order must be replayed after this call, because addTrans() on a
    // sending tracker discards the items gathered so far.
    route("addTrans", [=](IGATracker& t) { t.addTrans(orderId, affiliation, total, tax, shipping, city, state, country); });
}

void RoutingTracker::addItem(const std::string& orderId, const std::string& sku, const std::string& name,
                             const std::string& category, double price, int quantity) {
    route("addItem", [=](IGATracker& t) { t.addItem(orderId, sku, name, category, price, quantity); });
}

void RoutingTracker::trackTrans() { route("trackTrans", [](IGATracker& t) { t.trackTrans(); }); }
void RoutingTracker::setCampaignContentKey(const std::string& k) { route("setCampaignContentKey", [k](IGATracker& t) { t.setCampaignContentKey(k); }); }
void RoutingTracker::setCampaignMediumKey(const std::string& k) { route("setCampaignMediumKey", [k](IGATracker& t) { t.setCampaignMediumKey(k); }); }
void RoutingTracker::setCampaignNameKey(const std::string& k) { route("setCampaignNameKey", [k](IGATracker& t) { t.setCampaignNameKey(k); }); }
void RoutingTracker::setCampaignNOKey(const std::string& k) { route("setCampaignNOKey", [k](IGATracker& t) { t.setCampaignNOKey(k); }); }
void RoutingTracker::setCampaignSourceKey(const std::string& k) { route("setCampaignSourceKey", [k](IGATracker& t) { t.setCampaignSourceKey(k); }); }
void RoutingTracker::setCampaignTermKey(const std::string& k) { route("setCampaignTermKey", [k](IGATracker& t) { t.setCampaignTermKey(k); }); }
void RoutingTracker::setCampaignTrack(bool on) { route("setCampaignTrack", [on](IGATracker& t) { t.setCampaignTrack(on); }); }
void RoutingTracker::setCookieTimeout(int s) { route("setCookieTimeout", [s](IGATracker& t) { t.setCookieTimeout(s); }); }
void RoutingTracker::setCookiePath(const std::string& p) { route("setCookiePath", [p](IGATracker& t) { t.setCookiePath(p); }); }
void RoutingTracker::cookiePathCopy(const std::string& p) { route("cookiePathCopy", [p](IGATracker& t) { t.cookiePathCopy(p); }); }
void RoutingTracker::setAllowAnchor(bool on) { route("setAllowAnchor", [on](IGATracker& t) { t.setAllowAnchor(on); }); }
void RoutingTracker::setAllowHash(bool on) { route("setAllowHash", [on](IGATracker& t) { t.setAllowHash(on); }); }
void RoutingTracker::setAllowLinker(bool on) { route("setAllowLinker", [on](IGATracker& t) { t.setAllowLinker(on); }); }
void RoutingTracker::setDomainName(const std::string& d) { route("setDomainName", [d](IGATracker& t) { t.setDomainName(d); }); }
void RoutingTracker::addIgnoredOrganic(const std::string& k) { route("addIgnoredOrganic", [k](IGATracker& t) { t.addIgnoredOrganic(k); }); }
void RoutingTracker::clearIgnoredOrganic() { route("clearIgnoredOrganic", [](IGATracker& t) { t.clearIgnoredOrganic(); }); }
void RoutingTracker::addIgnoredRef(const std::string& r) { route("addIgnoredRef", [r](IGATracker& t) { t.addIgnoredRef(r); }); }
void RoutingTracker::clearIgnoredRef() { route("clearIgnoredRef", [](IGATracker& t) { t.clearIgnoredRef(); }); }
void RoutingTracker::addOrganic(const std::string& e, const std::string& k) { route("addOrganic", [e, k](IGATracker& t) { t.addOrganic(e, k); }); }
void RoutingTracker::clearOrganic() { route("clearOrganic", [](IGATracker& t) { t.clearOrganic(); }); }
// Without an answering tracker a routed setting does not show in its getter: after
// setClientInfo(false), getClientInfo() still returns true while answering() gives null.
void RoutingTracker::setClientInfo(bool on) { route("setClientInfo", [on](IGATracker& t) { t.setClientInfo(on); }); }
void RoutingTracker::setDetectFlash(bool on) { route("setDetectFlash", [on](IGATracker& t) { t.setDetectFlash(on); }); }
void RoutingTracker::setDetectTitle(bool on) { route("setDetectTitle", [on](IGATracker& t) { t.setDetectTitle(on); }); }
void RoutingTracker::setLocalGifPath(const std::string& p) { route("setLocalGifPath", [p](IGATracker& t) { t.setLocalGifPath(p); }); }
void RoutingTracker::setLocalServerMode() { route("setLocalServerMode", [](IGATracker& t) { t.setLocalServerMode(); }); }
void RoutingTracker::setRemoteServerMode() { route("setRemoteServerMode", [](IGATracker& t) { t.setRemoteServerMode(); }); }
void RoutingTracker::setLocalRemoteServerMode() { route("setLocalRemoteServerMode", [](IGATracker& t) { t.setLocalRemoteServerMode(); }); }

}  // namespace tavrin::analytics::ga::web
