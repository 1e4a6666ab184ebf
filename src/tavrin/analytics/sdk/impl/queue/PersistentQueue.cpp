/*
 * Pairs the in-memory order with a stored entry for each message that has an id, so that queued
 * messages can be loaded again at a later construction. Enqueue writes the entry, dequeue and
 * removeAt delete it, and detachAt leaves it until discardStored is called.
 */
#include "tavrin/analytics/sdk/impl/queue/PersistentQueue.h"

#include <algorithm>

#include "platform/log/Log.h"
#include "tavrin/analytics/sdk/impl/Trace.h"

namespace tavrin::analytics::sdk::impl::queue {

PersistentQueue::PersistentQueue(std::shared_ptr<api::IFileSystem> fileSystem) : _fileSystem(std::move(fileSystem)) {
    std::vector<EventMessagePtr> stored;
    try {
        // Without a file system, or when loading throws, the queue starts empty and still works
        // from memory.
        if (_fileSystem) stored = _fileSystem->loadStorage();
    } catch (const std::exception& e) {
        platform::log::warning(Trace::LOG, std::string("PersistentQueue => initialization error:: ") + e.what());
        stored.clear();
    }
    // Messages with equal creation times keep the order in which they were loaded. The comparison
    // dereferences both sides, so the loaded list must hold no null entries.
    std::stable_sort(stored.begin(), stored.end(), [](const EventMessagePtr& a, const EventMessagePtr& b) {
        return EventMessage::compareByCreateTime(*a, *b) < 0;
    });
    _messages.assign(stored.begin(), stored.end());
}

void PersistentQueue::enqueue(const EventMessagePtr& message) {
    // Written before it can be sent; a failed write is logged by the file
    // system and the message stays queued in memory only.
    if (_fileSystem && message && message->eventId) _fileSystem->saveData(*message->eventId, message);
    MemoryQueue::enqueue(message);
}

// A message without an id was never written, so there is nothing to delete.
void PersistentQueue::clear(const EventMessage& message) {
    if (_fileSystem && message.eventId) _fileSystem->clearData(*message.eventId);
}

EventMessagePtr PersistentQueue::dequeue() {
    EventMessagePtr m = MemoryQueue::dequeue();
    if (m) clear(*m);
    return m;
}

void PersistentQueue::removeAt(int index) {
    // Taken first, because after the removal the index names another message; a bad index throws
    // here before anything changes.
    EventMessagePtr m = take(index);
    MemoryQueue::removeAt(index);
    if (m) clear(*m);
}

// The base version is called by name because this class's own removeAt would delete the stored
// entry.
void PersistentQueue::detachAt(int index) { MemoryQueue::removeAt(index); }

void PersistentQueue::discardStored(const EventMessage& message) { clear(message); }

}  // namespace tavrin::analytics::sdk::impl::queue
