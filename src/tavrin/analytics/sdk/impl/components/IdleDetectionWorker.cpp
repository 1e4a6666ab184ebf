/*
 * Polls the time since the manager's last event and sends an Idle event when it exceeds the
 * timeout. initialize arms the timer, check does the comparison, and dispose gives up both timer
 * and manager, so a later initialize would start no checks.
 */
#include "tavrin/analytics/sdk/impl/components/IdleDetectionWorker.h"

#include <cmath>

#include "tavrin/analytics/sdk/impl/TrackingManager.h"
#include "tavrin/analytics/sdk/utils/DateUtils.h"

namespace tavrin::analytics::sdk::impl::components {

IdleDetectionWorker::IdleDetectionWorker(double idleTimeoutMs, std::unique_ptr<api::ITimer> timer)
    : _idleTimeout(idleTimeoutMs), _checkPeriod(CHECK_PERIOD_MS), _timer(std::move(timer)) {}

void IdleDetectionWorker::initialize(TrackingManager& trackingManager) {
    _trackingManager = &trackingManager;
    if (_idleTimeout.totalMilliseconds() == 0) return;
    if (_timer) _timer->init([this] { check(); }, _checkPeriod);
}

void IdleDetectionWorker::check() {
    if (!_trackingManager) return;
    const double idle = double(utils::DateUtils::nowMs()) - _trackingManager->lastEventTime();
    // Strictly longer: with a 60000 ms timeout, 60000 ms of quiet sends nothing and 60001 ms does.
    if (idle <= _idleTimeout.totalMilliseconds()) return;
    const double seconds = _idleTimeout.totalSeconds();
    // Whole seconds go out as an integer, others as a fraction: 60000 ms gives 60, 1500 ms gives
    // 1.5.
    platform::data::Value payload = platform::data::Value::map(
        {{"IdleTimeout", seconds == std::trunc(seconds) ? platform::data::Value(int64_t(seconds)) : platform::data::Value(seconds)}});
    _trackingManager->customEvent(EVENT_NAME, true, std::move(payload));
}

void IdleDetectionWorker::dispose() {
    if (_timer) _timer->dispose();
    _timer.reset();
    _trackingManager = nullptr;
}

}  // namespace tavrin::analytics::sdk::impl::components
