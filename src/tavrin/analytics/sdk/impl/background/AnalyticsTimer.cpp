/*
 * Builds a repeating timer from one-shot timeouts: each callback runs the action and then arms the
 * next timeout. init starts by disposing, so calling it again replaces the action and period.
 */
#include "tavrin/analytics/sdk/impl/background/AnalyticsTimer.h"

namespace tavrin::analytics::sdk::impl::background {

AnalyticsTimer::AnalyticsTimer(platform::runtime::LoopQueue* loop)
    : _loop(loop ? *loop : platform::runtime::LoopQueue::main()) {}

AnalyticsTimer::~AnalyticsTimer() { dispose(); }

void AnalyticsTimer::init(std::function<void()> action, const utils::TimeSpan& period) {
    dispose();
    _action = std::move(action);
    _periodMs = int64_t(period.totalMilliseconds());
    arm();
}

void AnalyticsTimer::arm() {
    _timer = _loop.setTimeout(_periodMs, [this] {
        _timer = 0;
        // A copy: the action may dispose of this timer.
        std::function<void()> action = _action;
        try {
            if (action) action();
        } catch (...) {
        }
        // Skips arming if the action called dispose, which empties _action, or init, which has
        // already set a new token.
        if (_action && _timer == 0) arm();
    });
}

void AnalyticsTimer::dispose() {
    if (_timer) _loop.clearTimer(_timer);
    _timer = 0;
    _action = nullptr;
}

}  // namespace tavrin::analytics::sdk::impl::background
