#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/events/EventDispatcher.h"
#include "tavrin/analytics/ga/QovGIFRequest.h"
#include "tavrin/analytics/ga/web/RoutingTracker.h"

namespace tavrin::analytics::ga {

namespace web {
class AdNetworkGlobals;
class DocumentInfo;
class JavascriptProxy;
class StandaloneTracker;
class TrackerCache;
}  // namespace web

// The app's web-analytics tracker for one property (domain and account).
// Building makes the tracker's parts (the page's script proxy, the ad
// network's globals, the page's document, the environment, the hit buffer,
// the hit request and the standalone tracker), plays on it what was asked
// before it existed, and announces "ready". Every call of the tracker
// interface goes to the inner tracker: the call-recording cache until the
// build, the standalone tracker after it. Each hit is a GET of the collect
// URL (a setting) or of the local hit path, as the server mode says.
class GAQovTracker : public platform::events::EventDispatcher, public web::RoutingTracker {
public:
    static constexpr const char* STANDALONE_MODE = "standalone";
    static constexpr const char* READY = "ready";
    static constexpr const char* NAME = "GAQovTracker";
    // Now: built by the constructor. Later: calls are recorded until build().
    enum class Build { Now, Later };

    GAQovTracker(std::string domain, std::string account, Build when = Build::Now);
    ~GAQovTracker() override;

    bool isReady() const { return _ready; }
    // Builds the tracker, only when it is not ready.
    void build();

    // Stored values; none of them changes a tracker already built.
    const std::string& account() const { return _account; }
    void setAccount(std::string a) { _account = std::move(a); }
    const std::string& mode() const { return _mode; }
    void setMode(std::string m) { _mode = std::move(m); }
    const std::shared_ptr<web::Configuration>& config() const { return _config; }
    void setConfig(std::shared_ptr<web::Configuration> c) { _config = std::move(c); }
    const std::shared_ptr<web::DebugConfiguration>& debug() const { return _debug; }
    void setDebug(std::shared_ptr<web::DebugConfiguration> d) { _debug = std::move(d); }
    bool visualDebug() const { return _visualDebug; }
    void setVisualDebug(bool on) { _visualDebug = on; }
    const std::string& domain() const { return _domain; }

    // The parts the build made (null before it).
    QovGIFRequest* request() const { return _request.get(); }
    const std::shared_ptr<web::Buffer>& buffer() const { return _buffer; }
    const std::shared_ptr<web::Environment>& environment() const { return _environment; }
    const web::TrackerCache& cache() const { return *_cache; }
    web::IGATracker& inner() const { return *_inner; }

    // The collect URL of new trackers.
    static const std::string& collectUrl();
    static void setCollectUrl(std::string url);

    // Listens to the hit request's outcome until its first one, then forwards.
    void trackPageview(const std::string& pageURL = "") override;

protected:
    void route(const char* name, std::function<void(web::IGATracker&)> call) override { call(*_inner); }
    web::IGATracker* answering() const override { return _inner; }

private:
    void prepare();

    bool _ready = false;
    std::string _domain;
    std::string _account;
    std::string _mode = STANDALONE_MODE;
    bool _visualDebug = false;
    std::shared_ptr<web::Configuration> _config;
    std::shared_ptr<web::DebugConfiguration> _debug;
    std::unique_ptr<web::TrackerCache> _cache;
    web::IGATracker* _inner = nullptr;
    std::shared_ptr<web::JavascriptProxy> _proxy;
    std::shared_ptr<web::AdNetworkGlobals> _adNetwork;
    std::shared_ptr<web::DocumentInfo> _document;
    std::shared_ptr<web::Environment> _environment;
    std::shared_ptr<web::Buffer> _buffer;
    std::unique_ptr<QovGIFRequest> _request;
    std::unique_ptr<web::StandaloneTracker> _tracker;
};

}  // namespace tavrin::analytics::ga
