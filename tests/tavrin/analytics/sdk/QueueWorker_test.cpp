/*
 * Drives the worker that empties the event queues into a sender, with scripted answers and a clock
 * the tests move by hand. Messages enter the important queue, flush() plays one tick, and the
 * answers decide whether messages leave, stay or move to a list of lone re-sends. An "error" makes
 * the shared environment offline, and sending stops until a ping after 60 s succeeds. A refused
 * batch is split up and its messages go again one by one on the next tick, ahead of the queue. The
 * tests also hold answers back to look at the state between a request and its reply.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "support/AnalyticsRig.h"
#include "tavrin/analytics/sdk/impl/QueueWorker.h"
#include "tavrin/analytics/sdk/impl/environment/DeviceEnvironment.h"
#include "tavrin/analytics/sdk/impl/filesystem/DeviceFileSystem.h"
#include "tavrin/analytics/sdk/impl/queue/MemoryQueue.h"
#include "tavrin/analytics/sdk/impl/queue/MixedQueue.h"
#include "tavrin/analytics/sdk/impl/queue/PersistentQueue.h"

using namespace tavrin::analytics::sdk;
using namespace tavrin::analytics::sdk::impl;
using testsupport::ScriptedSender;
namespace fs = std::filesystem;

namespace {

class QueueWorkerTest : public ::testing::Test {
protected:
    testsupport::AnalyticsRig rig;
    std::shared_ptr<environment::DeviceEnvironment> env = std::make_shared<environment::DeviceEnvironment>(
        std::make_shared<const SessionInfo>("1.14.1", "app-guid", "host-guid", std::string("s")));
    std::shared_ptr<api::IPersistentQueue> important;
    std::shared_ptr<queue::MemoryQueue> other = std::make_shared<queue::MemoryQueue>();
    std::shared_ptr<ScriptedSender> sender = std::make_shared<ScriptedSender>(rig.loop());
    // Declared after the queues, the sender and the rig, so it is destroyed before them.
    std::unique_ptr<QueueWorker> worker;
    // Runs on over all add() calls of a test, so names and ids stay unique even after the queue
    // has been emptied.
    int made = 0;

    void SetUp() override { build(false); }

    // Drops the old worker before its queue is replaced. Only the worker and the important queue
    // are new; the other queue, the sender and the environment carry over, so a second build(true)
    // acts as a restart that knows only what is on disk.
    void build(bool onDisk) {
        worker.reset();
        if (onDisk)
            important = std::make_shared<queue::PersistentQueue>(
                std::make_shared<filesystem::DeviceFileSystem>(std::string("AnalyticsEvents")));
        else
            important = std::make_shared<queue::MemoryQueue>();
        worker = std::make_unique<QueueWorker>(std::make_shared<queue::MixedQueue>(important, other), sender, env,
                                               Settings::Default(), 60000);
    }
    // Goes straight to the important queue, because MixedQueue puts what it is given into the
    // other one. The rising creation time gives messages read back from disk the same order.
    void add(int n) {
        for (int i = 0; i < n; ++i) {
            auto m = std::make_shared<EventMessage>();
            m->eventName = "E" + std::to_string(made);
            m->eventId = "id-" + std::to_string(made);
            m->createTimeNumber = made;
            ++made;
            important->enqueue(m);
        }
    }
    // One flush tick as the tracking manager runs it, then its answers.
    void flush() {
        // sendEvents() runs only when no queue send is awaiting its answer. Settling then delivers
        // the answers, except while the sender is on hold, when they wait for answer().
        if (!worker->isWaiting()) worker->sendEvents();
        rig.settle();
    }
    int queued() const { return important->count() + other->count(); }
};

TEST_F(QueueWorkerTest, OneMessageGoesAloneAndMoreGoAsBatchesOfTwenty) {
    const struct {
        int queued;
        std::vector<std::string> requests;  // kind and size, one tick each
    } cases[] = {
        {1, {"track 1"}},
        {2, {"batch 2"}},
        {5, {"batch 5"}},
        {20, {"batch 20"}},
        {45, {"batch 20", "batch 20", "batch 5"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.queued);
        sender->clear();
        add(c.queued);
        // One tick more than the expected requests shows that an empty queue sends nothing: 45
        // messages go as 20, 20 and 5, and the fourth tick adds no request.
        for (size_t i = 0; i < c.requests.size() + 1; ++i) flush();
        std::vector<std::string> got;
        for (const auto& r : sender->requests()) got.push_back(r.kind + " " + std::to_string(r.ids.size()));
        EXPECT_EQ(got, c.requests);
        EXPECT_EQ(queued(), 0);
    }
}

TEST_F(QueueWorkerTest, EachAttemptStampsTheSentTimeAndTheIds) {
    add(3);
    // take() leaves the message in the queue and hands out the shared object, so the id written at
    // sending time can be read here afterwards.
    EventMessagePtr head = important->take(0);
    head->appId = "stale";
    // Only the first batch has a scripted answer. The ping and the second batch get the sender's
    // default, which has to be a success for the batch to go again.
    sender->script({"error"});
    flush();
    rig.advance(60000, 1000);  // the wait, then the ping
    rig.clock().advance(5000);
    flush();
    ASSERT_EQ(sender->requests().size(), 3u);
    const auto& first = sender->requests()[0];
    const auto& again = sender->requests()[2];
    EXPECT_EQ(sender->log(), (std::vector<std::string>{"batch:E0,E1,E2", "ping", "batch:E0,E1,E2"}));
    // A set of size one means that all three messages of the batch carry the same time. The second
    // attempt is request 2, since the ping is request 1, and it must be stamped afresh.
    EXPECT_EQ(std::set<std::string>(first.sentTimes.begin(), first.sentTimes.end()).size(), 1u);
    EXPECT_NE(first.sentTimes[0], again.sentTimes[0]);
    EXPECT_EQ(*head->appId, "app-guid");
}

TEST_F(QueueWorkerTest, OutcomesOfAQueueSend) {
    const struct {
        const char* name;
        int queued;
        std::string result;
        int leftInQueue;
        bool offline;
        std::vector<std::string> nextTick;  // what the following tick sends
    } cases[] = {
        {"one message delivered", 1, "complete", 0, false, {}},
        {"one message refused", 1, "server_decline", 0, false, {}},
        {"one message unreachable", 1, "error", 1, true, {}},
        {"a batch delivered", 5, "complete", 0, false, {}},
        {"a batch refused: its messages go again alone", 5, "server_decline", 0, false,
         {"track:E0", "track:E1", "track:E2", "track:E3", "track:E4"}},
        {"a batch unreachable", 5, "error", 5, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new worker forgets the re-sends and the offline sleep of the case before. The
        // environment is shared between cases, so its offline flag has to be reset by hand, and
        // the counter restarts so that names begin at E0 again.
        SetUp();
        made = 0;
        env->setIsOffline(false);
        sender->clear();
        rig.clearEvents();
        add(c.queued);
        sender->script({c.result});
        flush();
        // A refused batch counts as gone from the queue although nothing was delivered: its
        // messages now wait in the worker's re-send list.
        EXPECT_EQ(queued(), c.leftInQueue);
        EXPECT_EQ(env->isOffline(), c.offline);
        EXPECT_FALSE(worker->isWaiting());
        sender->clear();
        flush();
        EXPECT_EQ(sender->log(), c.nextTick);
        // Only a message refused on its own is dropped for good. A refused batch does not show
        // which message was at fault, so its members get another try alone.
        if (c.result == "server_decline" && c.queued == 1) {
            ASSERT_EQ(rig.events("analytics.dropped").size(), 1u);
            EXPECT_EQ(rig.events("analytics.dropped")[0]["reason"].str(), "declined");
        }
    }
}

TEST_F(QueueWorkerTest, TheOfflineWaitLastsSixtySecondsAndThePingDecides) {
    add(20);
    // One answer per request in sending order: the batch fails, then come a refused ping, a failed
    // ping and one that succeeds. A refused ping does not end the offline state.
    sender->script({"error", "server_decline", "error", "complete"});
    flush();  // the batch fails
    EXPECT_TRUE(env->isOffline());
    EXPECT_TRUE(worker->isSleeping());
    // This has to empty only the record of requests; the three answers not yet used are needed for
    // the pings below.
    sender->clear();
    // A tick while offline sends nothing.
    rig.advance(59900, 1000);
    flush();
    EXPECT_TRUE(sender->log().empty());
    rig.advance(100, 100);  // 60 s: the ping (refused: still offline)
    EXPECT_EQ(sender->log(), std::vector<std::string>{"ping"});
    EXPECT_TRUE(env->isOffline());
    rig.advance(60000, 1000);  // the second ping fails too
    rig.advance(60000, 1000);  // the third comes back
    EXPECT_EQ(sender->log(), (std::vector<std::string>{"ping", "ping", "ping"}));
    EXPECT_FALSE(env->isOffline());
    EXPECT_FALSE(worker->isSleeping());
    // The failed batch never left the queue, so the same 20 messages go out together again.
    flush();
    EXPECT_EQ(sender->requests().back().kind, "batch");
    EXPECT_EQ(sender->requests().back().ids.size(), 20u);
    EXPECT_EQ(queued(), 0);
}

TEST_F(QueueWorkerTest, ReSendsGoBeforeTheNextQueueSendAndAFailedOneIsKept) {
    add(3);
    sender->script({"server_decline"});
    flush();
    add(1);  // E3 waits in the queue
    sender->clear();
    // The answers fall to E0, E1, E2 and E3 in that order, so one re-send and the queue's own
    // message fail in the same tick.
    sender->script({"complete", "error", "complete", "error"});
    flush();
    // The re-sends start one after another without waiting, then the queue
    // head goes; E1 and E3 fail and make the SDK offline.
    EXPECT_EQ(sender->log(), (std::vector<std::string>{"track:E0", "track:E1", "track:E2", "track:E3"}));
    EXPECT_TRUE(env->isOffline());
    // The failed messages are kept in different places: E1 in the re-send list and E3 still in the
    // queue.
    EXPECT_EQ(worker->resendsPending(), 1u);
    EXPECT_EQ(queued(), 1);
    sender->clear();
    flush();
    EXPECT_TRUE(sender->log().empty());
    rig.advance(60000, 1000);  // the ping comes back
    sender->clear();
    flush();
    EXPECT_EQ(sender->log(), (std::vector<std::string>{"track:E1", "track:E3"}));
    EXPECT_EQ(worker->resendsPending(), 0u);
    EXPECT_EQ(queued(), 0);
}

TEST_F(QueueWorkerTest, AnEmptyQueueStillSendsItsReSends) {
    add(2);
    sender->script({"server_decline"});
    flush();
    sender->clear();
    // Called directly, without flush(), to see the state before the answers. isWaiting() covers
    // queue sends only; re-sends have their own count, so they do not hold up the next queue send.
    worker->sendEvents();
    EXPECT_FALSE(worker->isWaiting());
    EXPECT_EQ(worker->resendsInFlight(), 2u);
    rig.settle();
    EXPECT_EQ(sender->log(), (std::vector<std::string>{"track:E0", "track:E1"}));
    EXPECT_EQ(worker->resendsInFlight(), 0u);
}

TEST_F(QueueWorkerTest, RefusedBatchMessagesStayOnDiskUntilEachIsAnswered) {
    build(true);
    add(3);
    sender->script({"server_decline"});
    flush();
    // The messages have left the queue but their files have not been deleted, so a crash at this
    // point loses none of them.
    EXPECT_EQ(queued(), 0);
    EXPECT_EQ(rig.storedFiles(), (std::vector<std::string>{"id-0.txt", "id-1.txt", "id-2.txt"}));
    sender->hold();
    flush();
    EXPECT_EQ(sender->held(), 3u);
    // Held requests are answered oldest first, so the three answers meet id-0, id-1 and id-2.
    sender->answer("complete");        // id-0 delivered
    sender->answer("server_decline");  // id-1 refused alone
    sender->answer("error");           // id-2 kept
    EXPECT_EQ(rig.storedFiles(), std::vector<std::string>{"id-2.txt"});
    EXPECT_TRUE(rig.log().contains("the server refused a message sent again alone; it is removed: E1 id-1"));
    // A restart before id-2 got through finds it on disk.
    build(true);
    // The re-send list lived in the old worker, so id-2 comes back as an ordinary queued message.
    EXPECT_EQ(queued(), 1);
}

TEST_F(QueueWorkerTest, AMessageIsNeverInTwoRequestsAtOnce) {
    sender->hold();
    auto check = [&] {
        // A multiset keeps duplicates, so an id that is in two open requests shows up with a count
        // of 2.
        std::multiset<std::string> inFlight;
        for (const auto& id : sender->inFlightIds()) inFlight.insert(id);
        for (const auto& id : inFlight) EXPECT_EQ(inFlight.count(id), 1u) << id << " is in two requests";
    };
    add(3);
    flush();
    add(2);
    flush();  // a send is in flight: nothing more goes
    EXPECT_EQ(sender->requests().size(), 1u);
    sender->answer("server_decline");
    flush();  // the three alone, then E3 and E4 as a batch
    check();
    EXPECT_EQ(sender->inFlightIds().size(), 5u);
    flush();
    check();
    // Four requests are open: three re-sends and the batch of E3 and E4. The next four answers go
    // to them in that order.
    sender->answer("error");  // E0's re-send fails: kept for later
    sender->answer("complete");
    sender->answer("complete");
    sender->answer("complete");
    rig.advance(60000, 1000);
    // The hold applies to pings too. Without this answer the SDK would stay offline and the flush
    // below would send nothing.
    sender->answer("complete");  // the ping
    add(1);
    flush();
    check();
    EXPECT_EQ(sender->log().back(), "track:E5");
    // The kept re-send goes out before the new queue head, so E0 stands just ahead of E5 in the
    // log.
    EXPECT_EQ(sender->log()[sender->log().size() - 2], "track:E0");
}

TEST_F(QueueWorkerTest, AHeadThatCannotBeSentIsDroppedAndNoOtherMessageIsTouched) {
    add(1);
    // The name is removed after enqueueing, through the shared pointer, so the worker meets a
    // message without a name in its queue.
    important->take(0)->eventName.reset();
    other->enqueue([] {
        auto m = std::make_shared<EventMessage>();
        m->eventName = "Later";
        m->eventId = "later";
        return m;
    }());
    // Both read together: the batch goes, the server refuses it, and the
    // nameless one cannot go alone.
    sender->script({"server_decline"});
    flush();
    // The first tick sends both as a batch and gets the refusal; this one goes through the
    // re-sends, drops the nameless message and sends "Later" alone.
    flush();
    EXPECT_TRUE(rig.log().contains("cannot be sent (no name or id) and is dropped: (no name) id-0"));
    EXPECT_EQ(sender->log().back(), "track:Later");
    // Alone at the head it is dropped at once.
    add(1);
    important->take(0)->eventName.reset();
    sender->clear();
    flush();
    EXPECT_TRUE(sender->log().empty());
    EXPECT_EQ(queued(), 0);
    // A drop without a request gets no answer, so the worker must not be left waiting, or later
    // ticks would never send again.
    EXPECT_FALSE(worker->isWaiting());
}

}  // namespace
