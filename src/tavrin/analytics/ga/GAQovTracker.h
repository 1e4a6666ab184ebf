#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/data/Value.h"
#include "platform/events/EventDispatcher.h"
#include "tavrin/analytics/ga/QovGIFRequest.h"

namespace tavrin::analytics::ga {

// Our small web-analytics tracker for one property: each hit is one GET of
// the collect URL (a setting) with the measurement fields (v, tid, cid, t,
// dh, and ec/ea/el/ev for an event or dp for a page view). The client id is a
// random GUID of the tracker, not the player's id.
class GAQovTracker : public platform::events::EventDispatcher {
public:
    static constexpr const char* STANDALONE_MODE = "standalone";
    static constexpr const char* VERSION = "1";
    static constexpr const char* READY = "ready";

    GAQovTracker(std::string domain, std::string account);

    bool isReady() const { return _ready; }
    // Builds the tracker again, only when it is not ready.
    void build();

    const std::string& account() const { return _account; }
    void setAccount(std::string a) { _account = std::move(a); }
    const std::string& mode() const { return _mode; }
    void setMode(std::string m) { _mode = std::move(m); }
    const platform::data::Value& config() const { return _config; }
    void setConfig(platform::data::Value c) { _config = std::move(c); }
    const platform::data::Value& debug() const { return _debug; }
    void setDebug(platform::data::Value d) { _debug = std::move(d); }
    bool visualDebug() const { return _visualDebug; }
    void setVisualDebug(bool on) { _visualDebug = on; }
    const std::string& domain() const { return _domain; }
    std::string getAccount() const { return _builtAccount; }
    std::string getVersion() const { return VERSION; }

    // An event hit; false when the tracker is not ready.
    bool trackEvent(const std::string& category, const std::string& action, const std::optional<std::string>& label = {},
                    double value = 0);
    // A page-view hit; its outcome reaches this tracker's listeners through
    // the hit request, after which the tracker stops listening.
    void trackPageview(const std::string& pageURL = "");

    QovGIFRequest& request() { return *_request; }

    static const std::string& collectUrl();
    static void setCollectUrl(std::string url);

private:
    platform::net::HttpFields common(const char* hitType) const;

    bool _ready = false;
    std::string _domain;
    std::string _account;
    std::string _builtAccount;
    std::string _mode = STANDALONE_MODE;
    platform::data::Value _config;
    platform::data::Value _debug;
    bool _visualDebug = false;
    std::string _clientId;
    std::unique_ptr<QovGIFRequest> _request;
};

}  // namespace tavrin::analytics::ga
