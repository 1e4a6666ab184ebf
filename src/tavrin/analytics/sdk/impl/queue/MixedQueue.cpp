/*
 * Presents two queues as one by translating a combined index into a queue and a position inside
 * it. Reads and removals by index go through locate, while dequeue empties the important queue
 * before touching the other.
 */
#include "tavrin/analytics/sdk/impl/queue/MixedQueue.h"

#include <stdexcept>

namespace tavrin::analytics::sdk::impl::queue {

std::pair<api::IPersistentQueue*, int> MixedQueue::locate(int index) const {
    const int important = _persistentMessages->count();
    if (index >= 0 && index < important) return {_persistentMessages.get(), index};
    // With 3 important and 2 other messages, index 4 becomes position 1 of the second queue and
    // index 5 throws.
    if (index >= important && index < important + _notImportantMessages->count())
        return {_notImportantMessages.get(), index - important};
    throw std::out_of_range("Index out of the range of queue");
}

EventMessagePtr MixedQueue::dequeue() {
    if (_persistentMessages->count() > 0) return _persistentMessages->dequeue();
    if (_notImportantMessages->count() > 0) return _notImportantMessages->dequeue();
    return nullptr;
}

// An index holds only until either queue changes: a new important message moves every
// not-important one up by one.
EventMessagePtr MixedQueue::take(int index) {
    auto [queue, at] = locate(index);
    return queue->take(at);
}

void MixedQueue::removeAt(int index) {
    auto [queue, at] = locate(index);
    queue->removeAt(at);
}

void MixedQueue::detachAt(int index) {
    auto [queue, at] = locate(index);
    queue->detachAt(at);
}

// Nothing here tells which queue stored the message, so both are asked.
void MixedQueue::discardStored(const EventMessage& message) {
    _persistentMessages->discardStored(message);
    _notImportantMessages->discardStored(message);
}

}  // namespace tavrin::analytics::sdk::impl::queue
