/*
 * Tests the queue that postpones analytics work, the switch that drops work in silent mode and the
 * repeating timer. Time is simulated: a piece of work moves the rig's clock forward by its own
 * cost and then puts its name in ran, so order and timing can be compared without real waiting.
 * Work given to a normal worker stays queued until tick() moves the clock, and the action that
 * invoke() returns carries the status the tests read.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "support/AnalyticsRig.h"
#include "tavrin/analytics/sdk/impl/background/AnalyticsTimer.h"
#include "tavrin/analytics/sdk/impl/background/BackgroundWorker.h"
#include "tavrin/analytics/sdk/impl/background/SilentModeKillSwitch.h"
#include "tavrin/analytics/sdk/impl/environment/DeviceEnvironment.h"

using namespace tavrin::analytics::sdk;
using namespace tavrin::analytics::sdk::impl::background;
using tavrin::analytics::sdk::impl::model::AsyncStatus;

namespace {

class BackgroundWorkerTest : public ::testing::Test {
protected:
    // Declared before the worker, so it is built first and destroyed last.
    testsupport::AnalyticsRig rig;
    BackgroundWorker worker;
    std::vector<std::string> ran;

    std::function<void()> work(std::string name, int64_t takesMs = 0) {
        return [this, name, takesMs] {
            rig.clock().advance(takesMs);
            ran.push_back(name);
        };
    }
    // One tick of the worker's timer.
    void tick() { rig.advance(100, 100); }
};

TEST_F(BackgroundWorkerTest, NothingRunsInTheCallAndWorkRunsOldestFirst) {
    auto a = worker.invoke(work("a"));
    worker.invoke(work("b"));
    worker.invoke(work("c"));
    EXPECT_TRUE(ran.empty());
    // Compared by address, because each status is one shared object.
    EXPECT_EQ(&a->status(), &AsyncStatus::Started());
    tick();
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(&a->status(), &AsyncStatus::Completed());
}

// The budget is 30 ms and is checked between pieces, with a strict comparison. In the third case
// 10 + 10 + 10 gives 30, which is not over, so the fourth piece still runs and ends at 31. In the
// last case 29 lets the 5 ms piece start, and the tick stops at 34 with two pieces done.
TEST_F(BackgroundWorkerTest, ATickStopsOnceMoreThanTheBudgetHasPassed) {
    const struct {
        const char* name;
        std::vector<int64_t> costs;
        size_t firstTick;
    } cases[] = {
        {"a 40 ms piece runs alone", {40, 1, 1}, 1},
        {"1 ms pieces run until 31 ms have passed", std::vector<int64_t>(40, 1), 31},
        {"exactly 30 ms is not over the budget", {10, 10, 10, 1}, 4},
        {"a piece is never cut short", {29, 5, 1}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ran.clear();
        for (size_t i = 0; i < c.costs.size(); ++i) worker.invoke(work(std::to_string(i), c.costs[i]));
        tick();
        EXPECT_EQ(ran.size(), c.firstTick);
        while (worker.pending() > 0) tick();
        // The pieces left over by the first tick must run in later ticks, once each and still in
        // order.
        EXPECT_EQ(ran.size(), c.costs.size());
        for (size_t i = 0; i < ran.size(); ++i) EXPECT_EQ(ran[i], std::to_string(i));
    }
}

TEST_F(BackgroundWorkerTest, AThrowingPieceKeepsItsErrorAndTheNextStillRuns) {
    auto bad = worker.invoke([] { throw std::runtime_error("no gameplay"); });
    auto good = worker.invoke(work("after"));
    tick();
    EXPECT_EQ(&bad->status(), &AsyncStatus::Exception());
    ASSERT_TRUE(bad->exception());
    try {
        std::rethrow_exception(bad->exception());
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "no gameplay");
    }
    EXPECT_EQ(&good->status(), &AsyncStatus::Completed());
    EXPECT_EQ(ran, std::vector<std::string>{"after"});
}

TEST_F(BackgroundWorkerTest, DebugModeRunsAtOnceAndThrowsToTheCaller) {
    BackgroundWorker debug(true);
    auto ok = debug.invoke(work("now"));
    EXPECT_EQ(ran, std::vector<std::string>{"now"});
    EXPECT_EQ(&ok->status(), &AsyncStatus::Completed());
    // In debug mode the error leaves invoke() itself instead of being kept in the action, and
    // nothing stays queued.
    EXPECT_THROW(debug.invoke([] { throw std::invalid_argument("bad"); }), std::invalid_argument);
    EXPECT_EQ(debug.pending(), 0u);
}

TEST_F(BackgroundWorkerTest, CompletionIsHeardOnceAlsoByALateListener) {
    auto action = std::dynamic_pointer_cast<BackgroundAction>(worker.invoke(work("x")));
    int early = 0, late = 0;
    action->addCompleteListener([&](platform::events::Event&) { ++early; });
    tick();
    action->addCompleteListener([&](platform::events::Event&) { ++late; });
    // Running a finished action again must not announce its completion a second time.
    action->execute();
    EXPECT_EQ(early, 1);
    EXPECT_EQ(late, 1);
}

TEST_F(BackgroundWorkerTest, SilentModeDropsTheWorkUnrun) {
    auto env = std::make_shared<impl::environment::DeviceEnvironment>(
        std::make_shared<const SessionInfo>("1", "a", "h", std::string("s")));
    auto inner = std::make_shared<BackgroundWorker>();
    SilentModeKillSwitch killSwitch(inner, env);
    env->setSilentMode(true);
    auto dropped = killSwitch.invoke(work("silent"));
    EXPECT_EQ(&dropped->status(), &AsyncStatus::Canceled());
    env->setSilentMode(false);
    // Work dropped in silent mode is not kept for later: after the switch back, only the new piece
    // reaches the inner worker.
    killSwitch.invoke(work("heard"));
    tick();
    EXPECT_EQ(ran, std::vector<std::string>{"heard"});
}

TEST_F(BackgroundWorkerTest, TheTimerWaitsAFullPeriodAfterEachActionAndSurvivesErrors) {
    AnalyticsTimer timer;
    std::vector<int64_t> at;
    timer.init(
        [&] {
            at.push_back(rig.clock().nowMs());
            rig.clock().advance(300);  // a slow action
            throw std::runtime_error("ignored");
        },
        utils::TimeSpan(1000));
    rig.advance(2500, 10);
    // The first call comes at 1000 and ends at 1300 because the action itself takes 300 ms. A full
    // period counted from that end gives 2300, not 2000. The second entry also shows that the
    // exception did not stop the timer.
    EXPECT_EQ(at, (std::vector<int64_t>{1000, 2300}));
    timer.dispose();
    rig.advance(3000, 100);
    EXPECT_EQ(at.size(), 2u);
}

}  // namespace
