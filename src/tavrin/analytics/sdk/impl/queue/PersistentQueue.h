#pragma once
#include <memory>

#include "tavrin/analytics/sdk/api/IFileSystem.h"
#include "tavrin/analytics/sdk/impl/queue/MemoryQueue.h"

namespace tavrin::analytics::sdk::impl::queue {

// Messages that are each kept in an entry of the file system, named by the
// message's id, from enqueue until they leave the queue. At construction it
// holds what earlier runs left, in creation-time order.
class PersistentQueue : public MemoryQueue {
public:
    explicit PersistentQueue(std::shared_ptr<api::IFileSystem> fileSystem);

    void enqueue(const EventMessagePtr& message) override;
    EventMessagePtr dequeue() override;
    void removeAt(int index) override;
    void detachAt(int index) override;
    void discardStored(const EventMessage& message) override;

private:
    void clear(const EventMessage& message);
    std::shared_ptr<api::IFileSystem> _fileSystem;
};

}  // namespace tavrin::analytics::sdk::impl::queue
