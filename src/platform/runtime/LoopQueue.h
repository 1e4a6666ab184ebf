#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/runtime/Clock.h"

namespace platform::runtime {

// The main loop's work list. Everything asynchronous (load completions, HTTP
// progress, timers, stand-in SDK answers) is delivered from here, one turn at a
// time, on the one thread.
class LoopQueue {
public:
    using Token = uint64_t;

    // With no clock given, the process clock (runtime::clock()) is read each time.
    explicit LoopQueue(const IClock* clock = nullptr) : _clock(clock) { _spareTimers.reserve(SPARE_TIMERS); }
    LoopQueue(const LoopQueue&) = delete;
    LoopQueue& operator=(const LoopQueue&) = delete;

    // Runs `fn` on a later turn, never inside this call.
    void post(std::function<void()> fn);
    size_t pendingTasks() const { return _tasks.size(); }
    // Keeps the objects until a later turn, when no call of theirs can still be
    // on the stack (nothing is posted for none).
    void releaseLater(std::vector<std::shared_ptr<void>> objects);

    // Called once at the start of every turn until removed.
    Token addPoller(std::function<void()> fn);
    void removePoller(Token token);

    // Timers on the queue's clock. A timer fires on the first turn at or after
    // its due time; an interval that fell behind fires once and is rescheduled
    // one period from now.
    Token setTimeout(int64_t delayMs, std::function<void()> fn);
    Token setInterval(int64_t periodMs, std::function<void()> fn);
    void clearTimer(Token token);
    bool hasTimer(Token token) const { return _timers.count(token) != 0; }
    size_t timerCount() const { return _timers.size(); }
    // Due time of the earliest timer, or -1 when there is none.
    int64_t nextTimerDueMs() const;

    // One turn: pollers, then due timers in due order, then the tasks that were
    // posted before the turn began (tasks posted now wait for the next turn).
    void runTurn();
    // Turns until no task is pending (timers are not waited for); at most `maxTurns`.
    void drain(int maxTurns = 1000);

    void clear();
    int64_t nowMs() const { return _clock ? _clock->nowMs() : clock().nowMs(); }

    // The process-wide queue that the main loop runs; tests may swap in their own.
    static LoopQueue& main();
    static void setMain(LoopQueue* queue);

private:
    // Shared, so that a repeating call keeps its function alive while it runs
    // (it may remove itself) without copying it.
    using Call = std::shared_ptr<std::function<void()>>;
    struct Timer {
        int64_t due;
        int64_t period;               // 0: one shot
        std::function<void()> once;   // a one-shot timer's call
        Call repeated;                // an interval's call
    };
    using Timers = std::map<Token, Timer>;
    // A timer's entry goes to the spares once it has fired (one shot) or been
    // cleared, and the next one-shot timer takes it: a timer set again and
    // again (a periodic check, a countdown) allocates nothing.
    static constexpr size_t SPARE_TIMERS = 16;
    void recycle(Timers::node_type node);

    const IClock* _clock;
    Token _next = 1;
    std::vector<std::function<void()>> _tasks;
    std::map<Token, Call> _pollers;
    Timers _timers;
    std::vector<Timers::node_type> _spareTimers;
};

}  // namespace platform::runtime
