/*
 * Keeps messages in a deque that subclasses can reach; it has no stored copies, so detaching
 * equals removing and discarding a stored copy does nothing.
 */
#pragma once
#include <deque>

#include "tavrin/analytics/sdk/api/IPersistentQueue.h"

namespace tavrin::analytics::sdk::impl::queue {

// Messages in memory, first in first out.
class MemoryQueue : public api::IPersistentQueue {
public:
    void enqueue(const EventMessagePtr& message) override;
    EventMessagePtr dequeue() override;
    EventMessagePtr take(int index) override;
    void removeAt(int index) override;
    int count() const override { return int(_messages.size()); }
    // Goes through the virtual removeAt, so a subclass that deletes stored copies there must
    // override this too, as PersistentQueue does.
    void detachAt(int index) override { removeAt(index); }
    void discardStored(const EventMessage&) override {}

protected:
    void check(int index) const;
    std::deque<EventMessagePtr> _messages;
};

}  // namespace tavrin::analytics::sdk::impl::queue
