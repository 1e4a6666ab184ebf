/*
 * Forwards each queue operation to the wrapped queue, so wrappers can be stacked and a subclass
 * overrides just the step it changes. The wrapped queue is shared and used without a null check,
 * so it must be set.
 */
#pragma once
#include <memory>

#include "tavrin/analytics/sdk/api/IPersistentQueue.h"

namespace tavrin::analytics::sdk::impl::queue {

// Passes every operation to the inner queue; the base of the decorators,
// which change enqueue only.
class PersistentQueueProxy : public api::IPersistentQueue {
public:
    explicit PersistentQueueProxy(std::shared_ptr<api::IPersistentQueue> queue) : _queue(std::move(queue)) {}

    // An override has to call the inner enqueue itself, or the message stops there; LimitedQueue
    // drops messages that way.
    void enqueue(const EventMessagePtr& message) override { _queue->enqueue(message); }
    EventMessagePtr dequeue() override { return _queue->dequeue(); }
    EventMessagePtr take(int index) override { return _queue->take(index); }
    void removeAt(int index) override { _queue->removeAt(index); }
    int count() const override { return _queue->count(); }
    void detachAt(int index) override { _queue->detachAt(index); }
    void discardStored(const EventMessage& message) override { _queue->discardStored(message); }

    // A message enqueued through the inner queue skips whatever this layer adds.
    const std::shared_ptr<api::IPersistentQueue>& inner() const { return _queue; }

protected:
    std::shared_ptr<api::IPersistentQueue> _queue;
};

}  // namespace tavrin::analytics::sdk::impl::queue
