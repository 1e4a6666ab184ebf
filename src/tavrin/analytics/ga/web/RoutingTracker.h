#pragma once
#include <functional>
#include <memory>
#include <string>

#include "tavrin/analytics/ga/web/IGATracker.h"

namespace tavrin::analytics::ga::web {

// A tracker that sends nothing itself: every call that changes or sends
// something goes where route() takes it, and questions go to the answering
// tracker (none: the defaults, that is an empty account, switches on, the
// remote server, a link as it is; an event is accepted when it has a
// category and an action).
class RoutingTracker : public IGATracker {
public:
    std::string getAccount() const override;
    std::string getVersion() const override;
    void resetSession() override;
    void setSampleRate(double newRate) override;
    void setSessionTimeout(int newTimeout) override;
    void setVar(const std::string& newVal) override;
    void trackPageview(const std::string& pageURL = "") override;
    bool trackEvent(const std::string& category, const std::string& action,
                    const std::optional<std::string>& label = std::nullopt, double value = 0) override;
    void addTrans(const std::string& orderId, const std::string& affiliation, double total, double tax, double shipping,
                  const std::string& city, const std::string& state, const std::string& country) override;
    void addItem(const std::string& orderId, const std::string& sku, const std::string& name, const std::string& category,
                 double price, int quantity) override;
    void trackTrans() override;
    // Without an answering tracker, one whose events come back here.
    std::shared_ptr<EventTracker> createEventTracker(const std::string& objName) override;
    void setCampaignContentKey(const std::string& key) override;
    void setCampaignMediumKey(const std::string& key) override;
    void setCampaignNameKey(const std::string& key) override;
    void setCampaignNOKey(const std::string& key) override;
    void setCampaignSourceKey(const std::string& key) override;
    void setCampaignTermKey(const std::string& key) override;
    void setCampaignTrack(bool enable) override;
    void setCookieTimeout(int newDefaultTimeout) override;
    void setCookiePath(const std::string& newCookiePath) override;
    void cookiePathCopy(const std::string& newPath) override;
    void setAllowAnchor(bool enable) override;
    void setAllowHash(bool enable) override;
    void setAllowLinker(bool enable) override;
    void setDomainName(const std::string& newDomainName) override;
    std::string link(const std::string& targetUrl, bool useHash = false) override;
    void linkByPost(platform::data::Value& formObject, bool useHash = false) override;
    void addIgnoredOrganic(const std::string& keyword) override;
    void clearIgnoredOrganic() override;
    void addIgnoredRef(const std::string& referrer) override;
    void clearIgnoredRef() override;
    void addOrganic(const std::string& engine, const std::string& keyword) override;
    void clearOrganic() override;
    bool getClientInfo() const override;
    void setClientInfo(bool enable) override;
    bool getDetectFlash() const override;
    void setDetectFlash(bool enable) override;
    bool getDetectTitle() const override;
    void setDetectTitle(bool enable) override;
    std::string getLocalGifPath() const override;
    void setLocalGifPath(const std::string& path) override;
    void setLocalServerMode() override;
    void setRemoteServerMode() override;
    void setLocalRemoteServerMode() override;
    ServerOperationMode getServiceMode() const override;

protected:
    // Takes one call (by name) to a tracker, now or later.
    virtual void route(const char* name, std::function<void(IGATracker&)> call) = 0;
    // The tracker that answers questions; null: the defaults.
    virtual IGATracker* answering() const = 0;
};

}  // namespace tavrin::analytics::ga::web
