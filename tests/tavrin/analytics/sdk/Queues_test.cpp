/*
 * Checks the queue classes that an event passes through before it is sent: validation, the offline
 * cap, the two-part queue, transactions and files on disk. The wrappers are tested over plain
 * memory queues, so what got through can be read from the store behind them. Transactions read
 * ahead without removing anything, and commit or rollback settles what happens to the queue below.
 * The file tests build a second queue on the same folder to act as a later run, which must find
 * the messages the first one left.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "support/AnalyticsRig.h"
#include "tavrin/analytics/sdk/impl/environment/DeviceEnvironment.h"
#include "tavrin/analytics/sdk/impl/filesystem/DeviceFileSystem.h"
#include "tavrin/analytics/sdk/impl/queue/LimitedQueue.h"
#include "tavrin/analytics/sdk/impl/queue/MemoryQueue.h"
#include "tavrin/analytics/sdk/impl/queue/MixedQueue.h"
#include "tavrin/analytics/sdk/impl/queue/PersistentQueue.h"
#include "tavrin/analytics/sdk/impl/queue/TransactionalQueue.h"
#include "tavrin/analytics/sdk/impl/validation/BreakingValidationQueue.h"
#include "tavrin/analytics/sdk/impl/validation/SilentValidationQueue.h"

using namespace tavrin::analytics::sdk;
using namespace tavrin::analytics::sdk::impl::queue;
using namespace tavrin::analytics::sdk::impl::validation;
using tavrin::analytics::sdk::impl::filesystem::DeviceFileSystem;
using platform::data::Value;
namespace fs = std::filesystem;

namespace {

// The id is the name plus "-id", which the file tests rely on: message A is stored as "A-id.txt".
// The payload starts as an empty dictionary so the validation cases can set keys on it.
EventMessagePtr msg(const std::string& name, double created = 0) {
    auto m = std::make_shared<EventMessage>();
    m->eventName = name;
    m->eventId = name + "-id";
    m->createTimeNumber = created;
    m->payload = Value(platform::data::Dict());
    return m;
}

// Reads by index and removes nothing, so it can be used in the middle of a test.
std::vector<std::string> names(api::IPersistentQueue& q) {
    std::vector<std::string> out;
    for (int i = 0; i < q.count(); ++i) out.push_back(*q.take(i)->eventName);
    return out;
}

TEST(Validation, LimitsAndTheirTextsInBothModes) {
    testsupport::AnalyticsRig rig;
    // Each string sits exactly on its limit, so one more character makes the smallest input that
    // must be refused.
    const std::string name50(50, 'n'), key50(50, 'k'), value255(255, 'v');
    struct Case {
        const char* what;
        // Applied to a fresh message for each queue, so neither queue sees an object the other has
        // already handled.
        std::function<void(EventMessage&)> change;
        const char* error;  // nullptr: valid
    };
    const Case cases[] = {
        {"50-character name", [&](EventMessage& m) { m.eventName = name50; }, nullptr},
        {"51-character name", [&](EventMessage& m) { m.eventName = name50 + "n"; }, "Event names must be less than 50 characters."},
        {"no name", [](EventMessage& m) { m.eventName.reset(); }, "EventName must not be null."},
        {"a name of spaces", [](EventMessage& m) { m.eventName = "   "; }, "EventName must not be null."},
        {"a long app id", [&](EventMessage& m) { m.appId = value255 + "x"; }, "Value for AppId must be less than 255 characters."},
        {"a long host id", [&](EventMessage& m) { m.hostId = value255 + "x"; }, "Value for HostId must be less than 255 characters."},
        {"a long SDK text", [&](EventMessage& m) { m.SDK = value255 + "x"; }, "Value for SDK must be less than 255 characters."},
        {"255-character value", [&](EventMessage& m) { m.payload["K"] = value255; }, nullptr},
        {"256-character value", [&](EventMessage& m) { m.payload["K"] = value255 + "v"; }, "Value for K must be less than 255 characters."},
        {"255 characters of two bytes each", [&](EventMessage& m) {
             std::string s;
             // Each turn adds one character of two UTF-8 bytes. The value is 510 bytes but 255
             // characters and passes, so the limit counts characters, not bytes.
             for (int i = 0; i < 255; ++i) s += "\xC3\xA9";
             m.payload["K"] = s;
         }, nullptr},
        {"50-character key", [&](EventMessage& m) { m.payload[key50] = 1; }, nullptr},
        {"51-character key", [&](EventMessage& m) { m.payload[key50 + "k"] = 1; }, "Key must be less than 50 characters."},
        {"a blank key", [](EventMessage& m) { m.payload[" "] = 1; }, "Key must not be null."},
        {"a nested value counts by its compact text", [&](EventMessage& m) {
             // The wrapping {"t":" takes 6 characters and the closing "} takes 2, so 248 + 8 =
             // 256, one over the limit.
             m.payload["N"] = Value::map({{"t", std::string(248, 'x')}});  // {"t":"...248..."} is 256
         }, "Value for N must be less than 255 characters."},
        {"a number counts by its text", [](EventMessage& m) { m.payload["Score"] = 250.0; }, nullptr},
        {"null values pass", [](EventMessage& m) { m.payload["Empty"] = nullptr; }, nullptr},
        {"an object reference cannot be sent", [](EventMessage& m) {
             // Static, so that the address held in the payload is still valid after this lambda
             // has returned.
             static int object = 0;
             m.payload["Stage"] = Value::ref<int>(&object);
         }, "Value for Stage cannot be sent: it refers to an object."},
    };
    auto settings = Settings::Default();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // New stores for each case keep the counts absolute: 0 after a refusal, 1 after a valid
        // message.
        auto silentStore = std::make_shared<MemoryQueue>();
        SilentValidationQueue silent(silentStore, settings);
        auto breakingStore = std::make_shared<MemoryQueue>();
        BreakingValidationQueue breaking(breakingStore, settings);
        EventMessagePtr a = msg("Event"), b = msg("Event");
        c.change(*a);
        c.change(*b);
        // Cleared so that the text searched for below can come only from this case.
        rig.log().clear();
        silent.enqueue(a);
        if (!c.error) {
            EXPECT_EQ(silentStore->count(), 1);
            EXPECT_NO_THROW(breaking.enqueue(b));
            EXPECT_EQ(breakingStore->count(), 1);
            continue;
        }
        EXPECT_EQ(silentStore->count(), 0);
        // Both modes use the same text. The silent queue writes it to the log after a prefix and
        // returns normally, while the breaking queue throws it bare as std::invalid_argument.
        EXPECT_TRUE(rig.log().contains(std::string("SilentValidationQueue => enqueue :: ArgumentError: ") + c.error));
        try {
            breaking.enqueue(b);
            ADD_FAILURE() << "no error";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), c.error);
        }
        // The throw has to come before the message is stored, or a caller who catches it would
        // still have the bad event sent.
        EXPECT_EQ(breakingStore->count(), 0);
        // The next valid message goes on as usual.
        silent.enqueue(msg("Next"));
        EXPECT_EQ(silentStore->count(), 1);
    }
    // No payload value reaches the log.
    for (const auto& e : rig.log().entries()) EXPECT_EQ(e.text.find(value255), std::string::npos);
}

TEST(OfflineCap, DropsNewMessagesOnlyWhileOfflineAndFullAndLogsThemOnce) {
    testsupport::AnalyticsRig rig;
    auto env = std::make_shared<impl::environment::DeviceEnvironment>(
        std::make_shared<const SessionInfo>("1", "a", "h", std::string("s")));
    auto store = std::make_shared<MemoryQueue>();
    LimitedQueue limited(store, env, *Settings::Default());
    env->setIsOffline(true);
    // E0 to E99 fill the 100 places; E100, E101 and E102 are dropped. Newer messages give way and
    // the older ones stay.
    for (int i = 0; i < 103; ++i) limited.enqueue(msg("E" + std::to_string(i)));
    EXPECT_EQ(store->count(), 100);
    EXPECT_EQ(*store->take(99)->eventName, "E99");
    EXPECT_EQ(rig.events("analytics.dropped").size(), 3u);
    EXPECT_EQ(rig.events("analytics.dropped")[0]["reason"].str(), "offline-cap");
    // Each drop raises its own event at once, but the log line waits until the SDK is online
    // again.
    EXPECT_FALSE(rig.log().contains("dropped while offline"));
    env->setIsOffline(false);
    limited.enqueue(msg("Back"));
    limited.enqueue(msg("More"));
    // The cap holds only while offline: the store goes from 100 to 102. The first message after
    // coming back writes the summary and the second does not repeat it.
    EXPECT_EQ(store->count(), 102);
    EXPECT_EQ(rig.log().count("dropped while offline"), 1u);
    EXPECT_TRUE(rig.log().contains("3 events were dropped while offline with 100 queued"));
}

TEST(MixedQueueReads, ImportantFirstThenTheOthers) {
    auto important = std::make_shared<MemoryQueue>();
    auto other = std::make_shared<MemoryQueue>();
    MixedQueue mixed(important, other);
    important->enqueue(msg("A"));
    important->enqueue(msg("B"));
    other->enqueue(msg("x"));
    // Indexes run on across both parts. With two important messages, index 2 is the first of the
    // others.
    EXPECT_EQ(*mixed.take(2)->eventName, "x");
    try {
        mixed.take(3);
        ADD_FAILURE();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "Index out of the range of queue");
    }
    // With three messages the valid indexes are 0 to 2, so 3 and -1 are the nearest on either side
    // that must throw.
    EXPECT_THROW(mixed.removeAt(3), std::out_of_range);
    EXPECT_THROW(mixed.take(-1), std::out_of_range);
    mixed.removeAt(2);
    EXPECT_EQ(other->count(), 0);
    other->enqueue(msg("x"));
    // dequeue() gives a null pointer on an empty queue instead of throwing, which is what ends
    // this loop.
    std::vector<std::string> order;
    while (auto m = mixed.dequeue()) order.push_back(*m->eventName);
    EXPECT_EQ(order, (std::vector<std::string>{"A", "B", "x"}));
    EXPECT_FALSE(mixed.dequeue());
    // A message given to the mixed queue itself goes to the others; important ones have to be put
    // into their own queue directly.
    mixed.enqueue(msg("y"));
    EXPECT_EQ(other->count(), 1);
}

TEST(Transactions, CommitRemovesExactlyWhatWasReadAndRollbackNothing) {
    auto important = std::make_shared<MemoryQueue>();
    auto other = std::make_shared<MemoryQueue>();
    MixedQueue mixed(important, other);
    important->enqueue(msg("A"));
    important->enqueue(msg("B"));
    important->enqueue(msg("C"));
    {
        TransactionalQueue tx(mixed);
        tx.dequeue();
        tx.dequeue();
        tx.dequeue();
        // The transaction keeps its own read position. After three reads it looks empty, although
        // the mixed queue still holds all three messages.
        EXPECT_FALSE(tx.dequeue());
        EXPECT_EQ(tx.count(), 0);
        tx.rollback();
        EXPECT_EQ(names(mixed), (std::vector<std::string>{"A", "B", "C"}));
    }
    // Removes from the back, since taking out index 1 first would move C down and leave index 2
    // out of range.
    important->removeAt(2);
    important->removeAt(1);
    other->enqueue(msg("x"));
    TransactionalQueue tx(mixed);
    EXPECT_EQ(*tx.dequeue()->eventName, "A");
    EXPECT_EQ(*tx.dequeue()->eventName, "x");
    // An important message arrives before the answer: it stands ahead of x.
    important->enqueue(msg("C"));
    // Held inside the transaction until the commit, so the other queue still contains only x.
    tx.enqueue(msg("buffered"));
    EXPECT_EQ(other->count(), 1);
    // The queue now reads A, C, x while A and x were taken. Removing the first two places would
    // lose the unsent C and leave x to be sent twice, so the commit has to go by message and not
    // by position.
    tx.commit();
    EXPECT_EQ(names(mixed), (std::vector<std::string>{"C", "buffered"}));
}

TEST(PersistentQueueFiles, AMessageIsOnDiskFromEnqueueUntilItLeaves) {
    testsupport::AnalyticsRig rig;
    auto files = std::make_shared<DeviceFileSystem>(std::string("AnalyticsEvents"));
    // A file in the same folder that is no event. Loading must pass over it, and it must not turn
    // up among the names below.
    files->saveData("UserId", std::string("user"));
    {
        PersistentQueue q(files);
        q.enqueue(msg("C", 30));
        q.enqueue(msg("A", 10));
        q.enqueue(msg("B", 20));
        EXPECT_EQ(rig.events("analytics.queued").size(), 3u);
        // This list is in name order. The messages were enqueued as C, A, B with times 30, 10 and
        // 20, so the order A, B, C after loading comes from the creation times.
        EXPECT_EQ(rig.storedFiles(), (std::vector<std::string>{"A-id.txt", "B-id.txt", "C-id.txt", "UserId.txt"}));
    }
    // A later run lists them by creation time; the next dequeue deletes the first one's file.
    PersistentQueue again(files);
    EXPECT_EQ(names(again), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(*again.dequeue()->eventName, "A");
    EXPECT_FALSE(fs::exists(rig.eventsFolder() / "A-id.txt"));
    // A has already left, so index 1 is now C.
    again.removeAt(1);
    EXPECT_FALSE(fs::exists(rig.eventsFolder() / "C-id.txt"));
    // A detached message keeps its file until it is discarded.
    again.enqueue(msg("D", 40));
    TransactionalQueue tx(again);
    tx.dequeue();
    tx.dequeue();
    // With true, the messages leave the queue but their files stay, which protects those whose
    // delivery is still undecided.
    tx.commit(true);
    EXPECT_EQ(again.count(), 0);
    EXPECT_TRUE(fs::exists(rig.eventsFolder() / "B-id.txt"));
    EXPECT_TRUE(fs::exists(rig.eventsFolder() / "D-id.txt"));
    // A new object with the same id is enough: the file is found from the message's contents, not
    // from the object once queued.
    again.discardStored(*msg("B"));
    EXPECT_FALSE(fs::exists(rig.eventsFolder() / "B-id.txt"));
}

TEST(PersistentQueueFiles, AnUnloadableFolderStartsEmptyWithALogLine) {
    testsupport::AnalyticsRig rig;
    // Nothing has been saved yet, so there is no folder to read. The constructor must not throw:
    // it logs the failure and starts with an empty queue.
    PersistentQueue q(std::make_shared<DeviceFileSystem>(std::string("AnalyticsEvents")));
    EXPECT_EQ(q.count(), 0);
    EXPECT_TRUE(rig.log().contains("PersistentQueue => initialization error:: the working folder does not exist"));
}

}  // namespace
