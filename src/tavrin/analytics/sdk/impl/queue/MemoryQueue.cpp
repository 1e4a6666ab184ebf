/*
 * Stores messages in a deque, adding at the back and serving from the front, with access by
 * position for callers that look before they remove. Positions count from the front and shift down
 * when an earlier message leaves.
 */
#include "tavrin/analytics/sdk/impl/queue/MemoryQueue.h"

#include <stdexcept>

#include "tavrin/analytics/sdk/impl/Trace.h"

namespace tavrin::analytics::sdk::impl::queue {

void MemoryQueue::check(int index) const {
    // An empty queue has a count of 0, so every index is refused.
    if (index < 0 || index >= count()) throw std::out_of_range("Index out of the range of queue");
}

void MemoryQueue::enqueue(const EventMessagePtr& message) {
    _messages.push_back(message);
    // A null message is queued but not traced.
    if (Trace::active() && message)
        Trace::emit(Trace::QUEUED, {{"event", message->eventName ? platform::data::Value(*message->eventName) : nullptr},
                                    {"id", message->eventId ? platform::data::Value(*message->eventId) : nullptr}});
}

EventMessagePtr MemoryQueue::dequeue() {
    if (_messages.empty()) return nullptr;
    EventMessagePtr m = std::move(_messages.front());
    _messages.pop_front();
    return m;
}

EventMessagePtr MemoryQueue::take(int index) {
    check(index);
    // The message stays queued. The check before this keeps a negative index from turning into a
    // huge size_t.
    return _messages[size_t(index)];
}

void MemoryQueue::removeAt(int index) {
    check(index);
    _messages.erase(_messages.begin() + index);
}

}  // namespace tavrin::analytics::sdk::impl::queue
