#pragma once
#include <memory>

#include "tavrin/analytics/sdk/api/IPersistentQueue.h"

namespace tavrin::analytics::sdk::impl::queue {

// The important and the not-important queue read as one list, the important
// messages first.
class MixedQueue : public api::IPersistentQueue {
public:
    MixedQueue(std::shared_ptr<api::IPersistentQueue> importantQueue, std::shared_ptr<api::IPersistentQueue> notImportantQueue)
        : _persistentMessages(std::move(importantQueue)), _notImportantMessages(std::move(notImportantQueue)) {}

    // Into the not-important queue.
    void enqueue(const EventMessagePtr& message) override { _notImportantMessages->enqueue(message); }
    EventMessagePtr dequeue() override;
    EventMessagePtr take(int index) override;
    void removeAt(int index) override;
    int count() const override { return _persistentMessages->count() + _notImportantMessages->count(); }
    void detachAt(int index) override;
    void discardStored(const EventMessage& message) override;

private:
    // The queue and the index in it; throws "Index out of the range of queue".
    std::pair<api::IPersistentQueue*, int> locate(int index) const;

    std::shared_ptr<api::IPersistentQueue> _persistentMessages;
    std::shared_ptr<api::IPersistentQueue> _notImportantMessages;
};

}  // namespace tavrin::analytics::sdk::impl::queue
