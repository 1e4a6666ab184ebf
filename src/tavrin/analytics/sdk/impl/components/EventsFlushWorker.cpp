/*
 * Drives periodic delivery: initialize keeps the manager and starts an AnalyticsTimer, and each
 * tick calls flushEvents. A std::exception from a flush is logged and the timer goes on, so one
 * failed delivery does not stop later ones.
 */
#include "tavrin/analytics/sdk/impl/components/EventsFlushWorker.h"

#include "platform/log/Log.h"
#include "tavrin/analytics/sdk/impl/Trace.h"
#include "tavrin/analytics/sdk/impl/TrackingManager.h"

namespace tavrin::analytics::sdk::impl::components {

void EventsFlushWorker::initialize(TrackingManager& trackingManager) {
    _trackingManager = &trackingManager;
    _timer = std::make_unique<background::AnalyticsTimer>();
    _timer->init([this] { tick(); }, utils::TimeSpan(double(_settings->flushTime())));
}

void EventsFlushWorker::tick() {
    if (!_trackingManager) return;
    try {
        _trackingManager->flushEvents();
    } catch (const std::exception& e) {
        platform::log::warning(Trace::LOG, std::string("Events => autoFlushEvents :: ") + e.what());
    }
}

// Can be called repeatedly, since the timer is null after the first call.
void EventsFlushWorker::dispose() {
    if (_timer) _timer->dispose();
    _timer.reset();
}

}  // namespace tavrin::analytics::sdk::impl::components
