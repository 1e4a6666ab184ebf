#pragma once
#include <functional>

#include "platform/runtime/LoopQueue.h"
#include "tavrin/analytics/sdk/api/IDisposable.h"
#include "tavrin/analytics/sdk/api/ITimer.h"

namespace tavrin::analytics::sdk::impl::background {

// A repeating timer on the main loop whose next tick comes one full period
// after the action returned; an error of the action is ignored.
class AnalyticsTimer : public api::ITimer, public api::IDisposable {
public:
    explicit AnalyticsTimer(platform::runtime::LoopQueue* loop = nullptr);
    ~AnalyticsTimer() override;

    void init(std::function<void()> action, const utils::TimeSpan& period) override;
    void dispose() override;
    bool running() const { return _timer != 0; }

private:
    void arm();

    platform::runtime::LoopQueue& _loop;
    std::function<void()> _action;
    int64_t _periodMs = 0;
    platform::runtime::LoopQueue::Token _timer = 0;
};

}  // namespace tavrin::analytics::sdk::impl::background
