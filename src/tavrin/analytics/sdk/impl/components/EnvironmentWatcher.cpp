/*
 * Detects environment changes by comparing text snapshots. The constructor takes the first
 * snapshot, initialize starts the timer and sends the full set, and each check reads the facts
 * again and sends the differences. The manager is kept as a raw pointer and must outlive the
 * timer's ticks.
 */
#include "tavrin/analytics/sdk/impl/components/EnvironmentWatcher.h"

#include "platform/log/Log.h"
#include "tavrin/analytics/sdk/impl/Trace.h"
#include "tavrin/analytics/sdk/impl/TrackingManager.h"

namespace tavrin::analytics::sdk::impl::components {

EnvironmentWatcher::EnvironmentWatcher(std::shared_ptr<api::IEnvironment> environment, std::unique_ptr<api::ITimer> timer,
                                       const utils::TimeSpan& period)
    : _environment(std::move(environment)), _timer(std::move(timer)), _period(period) {
    // Without this baseline the first check would compare against empty strings and report each
    // fact that has text as changed.
    for (size_t i = 0; i < WATCHED.size(); ++i) _remembered[i] = read(WATCHED[i]);
}

std::string EnvironmentWatcher::keyOf(const std::string& name) {
    std::string key = name;
    if (!key.empty() && key[0] >= 'a' && key[0] <= 'z') key[0] = char(key[0] - 'a' + 'A');
    return key;
}

std::string EnvironmentWatcher::read(std::string_view name) const {
    if (!_environment) return "";
    if (name == "windowState") return _environment->windowState().toString();
    if (name == "inputState") {
        auto input = _environment->inputState();
        return input ? input->toString() : std::string();
    }
    if (name == "screenResolution") return _environment->screenResolution();
    if (name == "screenOrientation") return _environment->screenOrientation().toString();
    return "";
}

void EnvironmentWatcher::initialize(TrackingManager& trackingManager) {
    _trackingManager = &trackingManager;
    // The timer is used without a null check, so the constructor must be given one.
    _timer->init([this] { check(); }, _period);
    platform::data::Dict payload;
    for (const char* name : WATCHED) payload.set(keyOf(name), read(name));
    _trackingManager->customEvent(EVENT_NAME, true, platform::data::Value(std::move(payload)));
}

void EnvironmentWatcher::check() {
    if (!_trackingManager) return;
    try {
        platform::data::Dict changed;
        std::array<std::string, 5> now;
        for (size_t i = 0; i < WATCHED.size(); ++i) {
            now[i] = read(WATCHED[i]);
            // If only the resolution goes from 800x600 to 1024x768, the payload is just
            // ScreenResolution with "1024x768".
            if (now[i] != _remembered[i]) changed.set(keyOf(WATCHED[i]), now[i]);
        }
        if (changed.empty()) return;
        _trackingManager->customEvent(EVENT_NAME, true, platform::data::Value(std::move(changed)));
        // Updated only after customEvent has returned: if it throws, the old snapshot stays and
        // the next check compares with it again.
        _remembered = now;
    } catch (const std::exception& e) {
        platform::log::warning(Trace::LOG, std::string("EnvironmentWatcher => check :: ") + e.what());
    }
}

}  // namespace tavrin::analytics::sdk::impl::components
