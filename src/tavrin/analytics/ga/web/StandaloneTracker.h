/*
 * Declares the tracker that does the actual sending, together with the orders it holds back. Its
 * collaborators are shared with other owners, except the request, which is only borrowed. Settings
 * live in the shared configuration, not in the tracker, so a change made here is seen by every
 * holder of that configuration. What belongs to the tracker alone is the account and the list of
 * orders waiting for trackTrans().
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/net/HttpRequest.h"
#include "tavrin/analytics/ga/web/IGATracker.h"

namespace tavrin::analytics::ga::web {

// Forward declarations are enough here, as the class holds these types only by shared pointer or
// reference; the source file includes the full definitions.
struct Configuration;
struct DebugConfiguration;
class Environment;
class Buffer;
class GIFRequest;
class AdNetworkGlobals;

// The tracker that sends: every hit goes out through the hit request; the
// settings calls change the configuration it shares with the request.
class StandaloneTracker : public IGATracker {
public:
    // Static, so that RoutingTracker can report a version when it has no tracker to ask.
    static constexpr const char* VERSION = "1";

    // The request must outlive the tracker.
    StandaloneTracker(std::string account, std::shared_ptr<Configuration> config, std::shared_ptr<DebugConfiguration> debug,
                      std::shared_ptr<Environment> environment, std::shared_ptr<Buffer> buffer, GIFRequest& request,
                      std::shared_ptr<AdNetworkGlobals> adNetwork);

    std::string getAccount() const override { return _account; }
    std::string getVersion() const override { return VERSION; }
    void resetSession() override;
    void setSampleRate(double newRate) override;
    void setSessionTimeout(int newTimeout) override;
    void setVar(const std::string& newVal) override;
    void trackPageview(const std::string& pageURL = "") override;
    bool trackEvent(const std::string& category, const std::string& action,
                    const std::optional<std::string>& label = std::nullopt, double value = 0) override;
    // Sends nothing: the order waits in memory until trackTrans().
    void addTrans(const std::string& orderId, const std::string& affiliation, double total, double tax, double shipping,
                  const std::string& city, const std::string& state, const std::string& country) override;
    void addItem(const std::string& orderId, const std::string& sku, const std::string& name, const std::string& category,
                 double price, int quantity) override;
    void trackTrans() override;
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

private:
    // Filled by position in addItem(), so the order of the members matters: swapping two of the
    // strings would still compile but send them under each other's fields.
    struct Item {
        std::string sku, name, category;
        double price = 0;
        int quantity = 0;
    };
    // Filled by position in addTrans(), whose parameters come in a different order: there the
    // amounts stand before the city, here after the country. Keep the member order and that
    // initializer in step.
    struct Transaction {
        std::string orderId, affiliation, city, state, country;
        double total = 0, tax = 0, shipping = 0;
        std::vector<Item> items;
    };
    Transaction& transaction(const std::string& orderId);
    // Returns what the request's send() returns; the tracking methods ignore it.
    bool hit(const std::string& type, const platform::net::HttpFields& fields);

    std::string _account;
    std::shared_ptr<Configuration> _config;
    // May be null, which turns tracing off.
    std::shared_ptr<DebugConfiguration> _debug;
    std::shared_ptr<Environment> _environment;
    std::shared_ptr<Buffer> _buffer;
    // Also asked for the cookie domain whenever cookies are read, changed or copied.
    GIFRequest& _request;
    // May be null; then visitor ids are not shared and hit() generates them.
    std::shared_ptr<AdNetworkGlobals> _adNetwork;
    // At most one entry for each order id, sent in the order the ids first appeared; a replaced
    // order keeps its place. Orders still here when the tracker is destroyed are not sent.
    std::vector<Transaction> _transactions;
};

}  // namespace tavrin::analytics::ga::web
