/*
 * Queues work in invoke and runs it from an interval timer that the constructor starts. Each piece
 * is taken off the queue before it runs, so work that calls invoke adds to the back and may still
 * be reached in the same tick.
 */
#include "tavrin/analytics/sdk/impl/background/BackgroundWorker.h"

#include "tavrin/analytics/sdk/impl/model/AsyncStatus.h"

namespace tavrin::analytics::sdk::impl::background {

BackgroundWorker::BackgroundWorker(bool isDebugMode, int runActionTime, int sleepTime, platform::runtime::LoopQueue* loop)
    : _debug(isDebugMode),
      _budgetMs(runActionTime),
      _periodMs(sleepTime),
      _loop(loop ? *loop : platform::runtime::LoopQueue::main()) {
    _timer = _loop.setInterval(_periodMs, [this] { tick(); });
}

BackgroundWorker::~BackgroundWorker() { destroy(); }

void BackgroundWorker::destroy() {
    if (_timer) _loop.clearTimer(_timer);
    _timer = 0;
    _pending.clear();
}

std::shared_ptr<api::IAsyncAction> BackgroundWorker::invoke(std::function<void()> work) {
    auto action = std::make_shared<BackgroundAction>(std::move(work));
    if (!_debug) {
        _pending.push_back(action);
        return action;
    }
    action->execute();
    // execute keeps the error instead of throwing, so it has to be rethrown here to reach the
    // caller.
    if (&action->status() == &impl::model::AsyncStatus::Exception()) std::rethrow_exception(action->exception());
    return action;
}

void BackgroundWorker::tick() {
    const int64_t start = _loop.nowMs();
    while (!_pending.empty()) {
        std::shared_ptr<BackgroundAction> action = std::move(_pending.front());
        _pending.pop_front();
        action->execute();
        action->destroy();
        // With a budget of 30 ms and pieces of 20 ms, the loop goes on at 20 and stops at 40,
        // after two pieces.
        if (_loop.nowMs() - start > _budgetMs) break;
    }
}

// Has no time budget and also runs work queued meanwhile, so it returns only when the queue is
// empty.
void BackgroundWorker::runPending() {
    while (!_pending.empty()) {
        std::shared_ptr<BackgroundAction> action = std::move(_pending.front());
        _pending.pop_front();
        action->execute();
        action->destroy();
    }
}

}  // namespace tavrin::analytics::sdk::impl::background
