#include "tavrin/analytics/ga/GAQovTracker.h"

#include <cmath>

#include "platform/crypto/Guid.h"
#include "platform/events/Event.h"

namespace tavrin::analytics::ga {

using platform::events::Event;

namespace {
std::string& collect() {
    static std::string url = "https://www.google-analytics.com/collect";
    return url;
}
}  // namespace

const std::string& GAQovTracker::collectUrl() { return collect(); }

void GAQovTracker::setCollectUrl(std::string url) { collect() = std::move(url); }

GAQovTracker::GAQovTracker(std::string domain, std::string account) : _domain(std::move(domain)), _account(std::move(account)) {
    build();
}

void GAQovTracker::build() {
    if (_ready) return;
    _config = platform::data::Value(platform::data::Dict());
    _debug = platform::data::Value(platform::data::Dict());
    _clientId = platform::crypto::Guid::generate();
    _request = std::make_unique<QovGIFRequest>();
    _builtAccount = _account;
    _ready = true;
    dispatchEventWith(READY, false, platform::data::Value::map({{"tracker", "GAQovTracker"}}));
}

platform::net::HttpFields GAQovTracker::common(const char* hitType) const {
    return {{"v", VERSION}, {"tid", _builtAccount}, {"cid", _clientId}, {"t", hitType}, {"dh", _domain}};
}

bool GAQovTracker::trackEvent(const std::string& category, const std::string& action, const std::optional<std::string>& label,
                              double value) {
    if (!_ready) return false;
    platform::net::HttpFields fields = common("event");
    fields.emplace_back("ec", category);
    fields.emplace_back("ea", action);
    if (label) fields.emplace_back("el", *label);
    if (std::isfinite(value)) fields.emplace_back("ev", std::to_string(int64_t(std::llround(value))));
    _request->send(collect(), fields);
    return true;
}

void GAQovTracker::trackPageview(const std::string& pageURL) {
    if (!_ready) return;
    const platform::events::ListenerKey key = platform::events::ListenerKey::of(this, 1);
    auto done = [this, key](platform::events::Event&) {
        // The first outcome ends the listening; nothing else is done with it.
        for (auto type : {Event::SECURITY_ERROR, Event::COMPLETE, Event::IO_ERROR}) _request->removeEventListener(type, key);
    };
    for (auto type : {Event::SECURITY_ERROR, Event::COMPLETE, Event::IO_ERROR}) _request->addEventListener(type, key, done);
    platform::net::HttpFields fields = common("pageview");
    fields.emplace_back("dp", pageURL.empty() ? std::string("/") : pageURL);
    _request->send(collect(), fields);
}

}  // namespace tavrin::analytics::ga
