/*
 * Holds posted tasks, pollers and timers, and runs them in turns on the calling thread. Each turn
 * works from lists taken up front and looks every token up again before calling it, so callbacks
 * may add or remove entries freely. Tokens come from one rising counter and are not reused, so a
 * stale one finds nothing.
 */
#include "platform/runtime/LoopQueue.h"

#include <algorithm>

#include "platform/events/Scratch.h"

namespace platform::runtime {
namespace {
LoopQueue* g_main = nullptr;
}

void LoopQueue::post(std::function<void()> fn) {
    if (fn) _tasks.push_back(std::move(fn));
}

void LoopQueue::releaseLater(std::vector<std::shared_ptr<void>> objects) {
    if (objects.empty()) return;
    // The task owns the objects, so their last references may go when it runs.
    post([objects = std::move(objects)]() mutable { objects.clear(); });
}

LoopQueue::Token LoopQueue::addPoller(std::function<void()> fn) {
    Token t = _next++;
    _pollers.emplace(t, std::make_shared<std::function<void()>>(std::move(fn)));
    return t;
}

void LoopQueue::removePoller(Token token) { _pollers.erase(token); }

LoopQueue::Token LoopQueue::setTimeout(int64_t delayMs, std::function<void()> fn) {
    Token t = _next++;
    // A negative delay counts as zero; period 0 marks the timer as one-shot.
    Timer timer{nowMs() + std::max<int64_t>(0, delayMs), 0, std::move(fn), nullptr};
    if (_spareTimers.empty()) {
        _timers.emplace(t, std::move(timer));
    } else {
        Timers::node_type node = std::move(_spareTimers.back());
        _spareTimers.pop_back();
        // The key can be changed only while the node is outside the map.
        node.key() = t;
        node.mapped() = std::move(timer);
        _timers.insert(std::move(node));
    }
    return t;
}

LoopQueue::Token LoopQueue::setInterval(int64_t periodMs, std::function<void()> fn) {
    Token t = _next++;
    // At least 1, because 0 would mark a one-shot timer.
    int64_t p = std::max<int64_t>(1, periodMs);
    _timers.emplace(t, Timer{nowMs() + p, p, nullptr, std::make_shared<std::function<void()>>(std::move(fn))});
    return t;
}

void LoopQueue::recycle(Timers::node_type node) {
    if (node.empty()) return;
    node.mapped() = Timer{};  // what the call held goes now
    if (_spareTimers.size() < SPARE_TIMERS) _spareTimers.push_back(std::move(node));
}

void LoopQueue::clearTimer(Token token) {
    auto it = _timers.find(token);
    if (it == _timers.end()) return;
    recycle(_timers.extract(it));
}

int64_t LoopQueue::nextTimerDueMs() const {
    int64_t best = -1;
    // The map is ordered by token, not by due time, so every timer is looked at.
    for (const auto& [t, timer] : _timers)
        if (best < 0 || timer.due < best) best = timer.due;
    return best;
}

void LoopQueue::runTurn() {
    // The lists of a turn are scratch lists: a turn like the last one allocates nothing.
    events::Scratch<std::function<void()>> tasks;
    tasks->swap(_tasks);  // the tasks posted before this turn

    events::Scratch<Token> pollers;
    for (const auto& [t, fn] : _pollers) pollers->push_back(t);
    for (Token t : *pollers) {
        auto it = _pollers.find(t);
        if (it == _pollers.end()) continue;
        Call fn = it->second;  // the poller may remove itself
        (*fn)();
    }

    // Read once after the pollers: a zero-delay timer set by a poller can fire this turn, one set
    // by a timer callback waits.
    const int64_t now = nowMs();
    events::Scratch<std::pair<int64_t, Token>> due;
    for (const auto& [t, timer] : _timers)
        if (timer.due <= now) due->emplace_back(timer.due, t);
    // Timers due at the same time fire in the order they were created.
    std::sort(due->begin(), due->end());
    for (const auto& [when, t] : *due) {
        auto it = _timers.find(t);
        if (it == _timers.end()) continue;  // cleared by an earlier callback
        if (it->second.period == 0) {
            // Out of the table before it runs (it may set timers, or look for itself).
            Timers::node_type node = _timers.extract(it);
            node.mapped().once();
            recycle(std::move(node));
        } else {
            Call fn = it->second.repeated;
            int64_t next = it->second.due + it->second.period;
            // With due 100 and period 50, a turn at 120 gives 150; one at 260 gives 310, dropping
            // the missed beats. This is stored before the call, which may clear the timer and
            // leave the iterator dangling.
            it->second.due = next > now ? next : now + it->second.period;
            (*fn)();
        }
    }

    for (auto& task : *tasks) task();
}

void LoopQueue::drain(int maxTurns) {
    // Tasks that keep posting more would never empty the list, hence the limit on turns.
    for (int i = 0; i < maxTurns && !_tasks.empty(); ++i) runTurn();
}

void LoopQueue::clear() {
    // What a dropped task holds may post or set timers as it goes: taken out first, dropped after.
    for (int round = 0; round < 16 && (!_tasks.empty() || !_pollers.empty() || !_timers.empty()); ++round) {
        // The locals die at the end of the round, when the members are already empty; whatever
        // their destructors add is taken by the next round, up to 16.
        auto tasks = std::move(_tasks);
        auto pollers = std::move(_pollers);
        auto timers = std::move(_timers);
        _tasks.clear();
        _pollers.clear();
        _timers.clear();
    }
}

LoopQueue& LoopQueue::main() {
    static LoopQueue q;
    return g_main ? *g_main : q;
}

void LoopQueue::setMain(LoopQueue* queue) { g_main = queue; }

}  // namespace platform::runtime
