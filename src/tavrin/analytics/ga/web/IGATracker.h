#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/data/Value.h"
#include "tavrin/analytics/ga/web/ServerOperationMode.h"

namespace tavrin::analytics::ga::web {

class EventTracker;

// The web-analytics tracker: page views, events and e-commerce of one
// property, with its sessions, campaigns, cookies, referrers, client
// information and servers. Times are in seconds.
class IGATracker {
public:
    virtual ~IGATracker() = default;

    virtual std::string getAccount() const = 0;
    virtual std::string getVersion() const = 0;

    // The next hit begins a new session.
    virtual void resetSession() = 0;
    // The share of visitors whose hits are sent, 0 to 1.
    virtual void setSampleRate(double newRate) = 0;
    virtual void setSessionTimeout(int newTimeout) = 0;
    // The visitor's custom variable, sent with every hit.
    virtual void setVar(const std::string& newVal) = 0;

    // "" is the page "/".
    virtual void trackPageview(const std::string& pageURL = "") = 0;
    // False (and no hit) without a category or an action.
    virtual bool trackEvent(const std::string& category, const std::string& action,
                            const std::optional<std::string>& label = std::nullopt, double value = 0) = 0;

    // A transaction (a second with the same order id replaces the first and its items).
    virtual void addTrans(const std::string& orderId, const std::string& affiliation, double total, double tax,
                          double shipping, const std::string& city, const std::string& state, const std::string& country) = 0;
    // An item of a transaction (made empty when the order id is new).
    virtual void addItem(const std::string& orderId, const std::string& sku, const std::string& name,
                         const std::string& category, double price, int quantity) = 0;
    // Sends every transaction, each followed by its items, and forgets them.
    virtual void trackTrans() = 0;

    // An event tracker whose events have the name as category.
    virtual std::shared_ptr<EventTracker> createEventTracker(const std::string& objName) = 0;

    // The names of the page's query variables a campaign is read from.
    virtual void setCampaignContentKey(const std::string& newCampContentKey) = 0;
    virtual void setCampaignMediumKey(const std::string& newCampMedKey) = 0;
    virtual void setCampaignNameKey(const std::string& newCampNameKey) = 0;
    virtual void setCampaignNOKey(const std::string& newCampNOKey) = 0;
    virtual void setCampaignSourceKey(const std::string& newCampSrcKey) = 0;
    virtual void setCampaignTermKey(const std::string& newCampTermKey) = 0;
    virtual void setCampaignTrack(bool enable) = 0;

    virtual void setCookieTimeout(int newDefaultTimeout) = 0;
    virtual void setCookiePath(const std::string& newCookiePath) = 0;
    // Copies the cookies to the path and uses it from now on.
    virtual void cookiePathCopy(const std::string& newPath) = 0;
    virtual void setAllowAnchor(bool enable) = 0;
    virtual void setAllowHash(bool enable) = 0;
    virtual void setAllowLinker(bool enable) = 0;
    // The cookies' domain ("auto": the tracked domain).
    virtual void setDomainName(const std::string& newDomainName) = 0;
    // The URL with the visitor's linker data added (after "#" with
    // `useHash`); the URL as it is while linking is not allowed.
    virtual std::string link(const std::string& targetUrl, bool useHash = false) = 0;
    // The same for a form: its "action" gets the linker data.
    virtual void linkByPost(platform::data::Value& formObject, bool useHash = false) = 0;

    virtual void addIgnoredOrganic(const std::string& newIgnoredOrganicKeyword) = 0;
    virtual void clearIgnoredOrganic() = 0;
    virtual void addIgnoredRef(const std::string& newIgnoredReferrer) = 0;
    virtual void clearIgnoredRef() = 0;
    virtual void addOrganic(const std::string& newOrganicEngine, const std::string& newOrganicKeyword) = 0;
    virtual void clearOrganic() = 0;

    virtual bool getClientInfo() const = 0;
    virtual void setClientInfo(bool enable) = 0;
    virtual bool getDetectFlash() const = 0;
    virtual void setDetectFlash(bool enable) = 0;
    virtual bool getDetectTitle() const = 0;
    virtual void setDetectTitle(bool enable) = 0;

    virtual std::string getLocalGifPath() const = 0;
    virtual void setLocalGifPath(const std::string& newLocalGifPath) = 0;
    virtual void setLocalServerMode() = 0;
    virtual void setRemoteServerMode() = 0;
    virtual void setLocalRemoteServerMode() = 0;
    virtual ServerOperationMode getServiceMode() const = 0;
};

// Events of one category: the named object's.
class EventTracker {
public:
    EventTracker(std::string name, IGATracker& tracker) : _name(std::move(name)), _tracker(tracker) {}
    const std::string& name() const { return _name; }
    bool trackEvent(const std::string& action, const std::optional<std::string>& label = std::nullopt, double value = 0) {
        return _tracker.trackEvent(_name, action, label, value);
    }

private:
    std::string _name;
    IGATracker& _tracker;
};

}  // namespace tavrin::analytics::ga::web
