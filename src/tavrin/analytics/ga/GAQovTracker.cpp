/*
 * Assembles the web tracker and switches callers from a recording cache to the real tracker.
 * prepare() makes the settings and the cache; build() creates the parts in dependency order,
 * replays the recorded calls and only then points _inner at the standalone tracker. Settings
 * replaced between the two steps are the ones the parts receive.
 */
#include "tavrin/analytics/ga/GAQovTracker.h"

#include "platform/events/Event.h"
#include "tavrin/analytics/ga/web/AdNetworkGlobals.h"
#include "tavrin/analytics/ga/web/Buffer.h"
#include "tavrin/analytics/ga/web/Configuration.h"
#include "tavrin/analytics/ga/web/DebugConfiguration.h"
#include "tavrin/analytics/ga/web/DocumentInfo.h"
#include "tavrin/analytics/ga/web/Environment.h"
#include "tavrin/analytics/ga/web/JavascriptProxy.h"
#include "tavrin/analytics/ga/web/StandaloneTracker.h"
#include "tavrin/analytics/ga/web/TrackerCache.h"

namespace tavrin::analytics::ga {

using platform::events::Event;

const std::string& GAQovTracker::collectUrl() { return web::Configuration::defaultCollectUrl(); }

void GAQovTracker::setCollectUrl(std::string url) { web::Configuration::setDefaultCollectUrl(std::move(url)); }

// With Build::Now the ready event fires inside the constructor, before a caller can add a
// listener; such a caller asks isReady() instead.
GAQovTracker::GAQovTracker(std::string domain, std::string account, Build when)
    : _domain(std::move(domain)), _account(std::move(account)) {
    prepare();
    if (when == Build::Now) build();
}

// Defined here because the header only forward-declares some types held by unique_ptr, and
// deleting them needs the full types.
GAQovTracker::~GAQovTracker() = default;

// The first step of a build: fresh settings, and the cache recording the calls.
void GAQovTracker::prepare() {
    _config = std::make_shared<web::Configuration>();
    _debug = std::make_shared<web::DebugConfiguration>();
    _cache = std::make_unique<web::TrackerCache>();
    _inner = _cache.get();
}

void GAQovTracker::build() {
    if (_ready) return;
    _proxy = std::make_shared<web::JavascriptProxy>(_debug);
    _adNetwork = std::make_shared<web::AdNetworkGlobals>(_proxy);
    _document = std::make_shared<web::DocumentInfo>(_proxy);
    _environment = std::make_shared<web::Environment>(_domain, "", "", _debug, _document);
    _buffer = std::make_shared<web::Buffer>(_config, _debug, false);
    _request = std::make_unique<QovGIFRequest>(_config, _debug, _buffer, _environment);
    _tracker = std::make_unique<web::StandaloneTracker>(_account, _config, _debug, _environment, _buffer, *_request, _adNetwork);
    _cache->setTracker(_tracker.get());
    if (_cache->hasCalls()) _debug->trace("playing " + std::to_string(_cache->calls().size()) + " calls made before the build");
    _cache->flush();
    _inner = _tracker.get();
    // Set before the event, so a listener sees isReady() true and a nested build() returns at
    // once.
    _ready = true;
    dispatchEventWith(READY, false, platform::data::Value::map({{"tracker", NAME}}));
}

void GAQovTracker::trackPageview(const std::string& pageURL) {
    // Before the build there is no request to listen to, and the call goes to the cache.
    if (_request) {
        // One fixed key serves adding and removing, so the first outcome can take all three
        // listeners off.
        const platform::events::ListenerKey key = platform::events::ListenerKey::of(this, 1);
        auto done = [this, key](Event&) {
            // The first outcome ends the listening; nothing else is done with it.
            for (auto type : {Event::SECURITY_ERROR, Event::COMPLETE, Event::IO_ERROR}) _request->removeEventListener(type, key);
        };
        for (auto type : {Event::SECURITY_ERROR, Event::COMPLETE, Event::IO_ERROR}) _request->addEventListener(type, key, done);
    }
    RoutingTracker::trackPageview(pageURL);
}

}  // namespace tavrin::analytics::ga
