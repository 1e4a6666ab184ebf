#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/events/Event.h"
#include "platform/net/HttpRequest.h"
#include "tavrin/analytics/ga/web/Buffer.h"

namespace tavrin::analytics::ga::web {

struct Configuration;
struct DebugConfiguration;
class Environment;

// One hit: a GET of the configured server(s) with the hit's fields as query
// variables. Every hit carries the measurement fields: v, tid (the account),
// cid (the visitor of the cookies), t, dh (the tracked domain); sc=start on
// the first hit of a session, dr (the referrer, when it counts) and the
// campaign (cs, cm, cn, ck, cc) when campaign tracking is on; cd1 (the custom
// variable); and, with the client switches on, ul, sr, an, av and fl. A visitor
// outside the sample rate sends nothing. Each load's outcome goes to one of
// the three handlers: complete (a 2xx answer), IO error (no answer or
// another status) or security error (TLS).
class GIFRequest {
public:
    static constexpr const char* PROTOCOL_VERSION = "1";

    GIFRequest(std::shared_ptr<Configuration> config, std::shared_ptr<DebugConfiguration> debug,
               std::shared_ptr<Buffer> buffer, std::shared_ptr<Environment> environment);
    virtual ~GIFRequest();
    GIFRequest(const GIFRequest&) = delete;
    GIFRequest& operator=(const GIFRequest&) = delete;

    // Sends a hit of the type ("pageview", "event", "transaction", "item")
    // with its own fields; a new visitor's id comes from `newVisitorId`.
    // False when nothing was sent (the visitor is outside the sample).
    bool send(const std::string& account, const std::string& hitType, const platform::net::HttpFields& fields,
              const std::function<std::string()>& newVisitorId);

    // The domain the cookies are kept under.
    std::string cookieDomain() const;
    // The URL the configured local hit path stands for.
    std::string localUrl() const;
    // Whether the visitor's hits are sent at the sample rate.
    static bool inSample(const std::string& visitorId, double rate);
    // The campaign that the page's location or referrer names; none when it
    // names none. `noOverride`: the location asks to keep an earlier campaign.
    std::optional<Campaign> campaignOfPage(bool& noOverride) const;
    // The referrer's host when it counts as a referral (another site, not ignored).
    std::optional<std::string> referralHost() const;

    size_t inFlight() const { return _inFlight; }

protected:
    // Each receives the outcome of one load ({t, status}).
    virtual void onSecurityError(platform::events::Event& event);
    virtual void onIOError(platform::events::Event& event);
    virtual void onComplete(platform::events::Event& event);

    std::shared_ptr<Configuration> _config;
    std::shared_ptr<DebugConfiguration> _debug;
    std::shared_ptr<Buffer> _buffer;
    std::shared_ptr<Environment> _environment;

private:
    void load(const std::string& url, const platform::net::HttpFields& fields, const std::string& hitType);
    void finish(std::string_view type, const std::string& hitType, int status);
    void takeLinker(const std::string& domain);

    size_t _inFlight = 0;
    bool _linkerRead = false;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace tavrin::analytics::ga::web
