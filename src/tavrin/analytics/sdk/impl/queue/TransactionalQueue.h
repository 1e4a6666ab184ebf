#pragma once
#include <memory>
#include <vector>

#include "tavrin/analytics/sdk/api/IPersistentQueue.h"

namespace tavrin::analytics::sdk::impl::queue {

// Reads messages without removing them; commit removes exactly the messages
// read (found by identity, so messages that arrived in between stay),
// rollback leaves the queue as it was.
class TransactionalQueue : public api::IPersistentQueue {
public:
    explicit TransactionalQueue(api::IPersistentQueue& queue) : _queue(queue) {}

    // The next message not read yet, or null.
    EventMessagePtr dequeue() override;
    // Buffered until the commit.
    void enqueue(const EventMessagePtr& message) override { _queuedMessages.push_back(message); }
    EventMessagePtr take(int index) override { return _queue.take(index); }
    void removeAt(int index) override { _queue.removeAt(index); }
    int count() const override;
    void detachAt(int index) override { _queue.detachAt(index); }
    void discardStored(const EventMessage& message) override { _queue.discardStored(message); }

    // With `keepStored`, the messages read leave the queue but keep their
    // stored copies (for the messages of a refused batch, sent again one by one).
    void commit(bool keepStored = false);
    void rollback();
    const std::vector<EventMessagePtr>& read() const { return _read; }

private:
    api::IPersistentQueue& _queue;
    int _dequeueCount = 0;
    std::vector<EventMessagePtr> _queuedMessages;
    std::vector<EventMessagePtr> _read;
};

}  // namespace tavrin::analytics::sdk::impl::queue
