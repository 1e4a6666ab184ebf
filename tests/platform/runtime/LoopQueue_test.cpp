/*
 * Checks the order in which a LoopQueue runs tasks, timers, pollers and delayed releases. Nothing
 * happens until runTurn is called, and time stands still until the ManualClock is advanced, so
 * each test steps through turns without real waiting.
 */
#include "platform/runtime/LoopQueue.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace platform::runtime;

TEST(LoopQueue, PostedTasksRunOnALaterTurn) {
    ManualClock clock;
    LoopQueue q(&clock);
    std::vector<int> log;
    q.post([&] {
        log.push_back(1);
        // Posted while a turn is running, this task must wait for the next one; otherwise a task
        // that posts itself would keep a turn from ending.
        q.post([&] { log.push_back(2); });
    });
    EXPECT_TRUE(log.empty());
    q.runTurn();
    EXPECT_EQ(log, (std::vector<int>{1}));
    q.runTurn();
    EXPECT_EQ(log, (std::vector<int>{1, 2}));
}

TEST(LoopQueue, ReleasedObjectsLiveUntilALaterTurn) {
    ManualClock clock;
    LoopQueue q(&clock);
    auto object = std::make_shared<int>(7);
    std::weak_ptr<int> watch = object;
    q.releaseLater({std::move(object)});
    EXPECT_FALSE(watch.expired());
    q.runTurn();
    EXPECT_TRUE(watch.expired());
    // An empty list must not queue a task with nothing to release.
    q.releaseLater({});
    EXPECT_EQ(q.pendingTasks(), 0u);
}

TEST(LoopQueue, TimersFireInDueOrderOnTheInjectedClock) {
    ManualClock clock;
    LoopQueue q(&clock);
    std::vector<std::string> log;
    q.setTimeout(50, [&] { log.push_back("50"); });
    auto cleared = q.setTimeout(20, [&] { log.push_back("cleared"); });
    // The timer at 10 clears the one at 20 although both are due in the same turn at t = 50, so a
    // cleared timer must be checked again just before it fires.
    q.setTimeout(10, [&] { log.push_back("10"); q.clearTimer(cleared); });
    int ticks = 0;
    auto iv = q.setInterval(25, [&] { ++ticks; });
    clock.advance(9);
    q.runTurn();
    EXPECT_TRUE(log.empty());
    clock.advance(41);  // t = 50
    q.runTurn();
    EXPECT_EQ(log, (std::vector<std::string>{"10", "50"}));
    EXPECT_EQ(ticks, 1);  // behind by two periods: fires once
    clock.advance(25);
    q.runTurn();
    EXPECT_EQ(ticks, 2);
    q.clearTimer(iv);
    clock.advance(100);
    q.runTurn();
    EXPECT_EQ(ticks, 2);
    // One-shot timers drop out after firing, and the interval goes when it is cleared.
    EXPECT_EQ(q.timerCount(), 0u);
}

TEST(LoopQueue, PollersRunEveryTurnUntilRemoved) {
    ManualClock clock;
    LoopQueue q(&clock);
    int polls = 0;
    LoopQueue::Token t = 0;
    // The poller removes itself from inside its own call. It captures t by reference because the
    // token is not known until addPoller returns.
    t = q.addPoller([&] {
        if (++polls == 2) q.removePoller(t);
    });
    for (int i = 0; i < 4; ++i) q.runTurn();
    EXPECT_EQ(polls, 2);
}
