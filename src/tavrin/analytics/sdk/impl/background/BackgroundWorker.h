#pragma once
#include <deque>
#include <memory>

#include "platform/runtime/LoopQueue.h"
#include "tavrin/analytics/sdk/api/IDispatcher.h"
#include "tavrin/analytics/sdk/impl/background/BackgroundAction.h"

namespace tavrin::analytics::sdk::impl::background {

// Runs dispatched work on a timer of the main loop, oldest first, for about
// `runActionTime` ms per tick (the budget is looked at between pieces, so a
// tick with work runs at least one). In debug mode work runs inside invoke
// and its error is thrown to the caller.
class BackgroundWorker : public api::IDispatcher {
public:
    explicit BackgroundWorker(bool isDebugMode = false, int runActionTime = 30, int sleepTime = 100,
                              platform::runtime::LoopQueue* loop = nullptr);
    ~BackgroundWorker() override;

    std::shared_ptr<api::IAsyncAction> invoke(std::function<void()> work) override;
    // Stops the timer and drops the pending work.
    void destroy();

    // One tick (the timer calls it).
    void tick();
    // Runs every pending piece now (the app's deactivate and quit flushes).
    void runPending() override;
    size_t pending() const { return _pending.size(); }
    bool isDebugMode() const { return _debug; }

private:
    bool _debug;
    int _budgetMs;
    int _periodMs;
    platform::runtime::LoopQueue& _loop;
    platform::runtime::LoopQueue::Token _timer = 0;
    // Oldest at the front.
    std::deque<std::shared_ptr<BackgroundAction>> _pending;
};

}  // namespace tavrin::analytics::sdk::impl::background
