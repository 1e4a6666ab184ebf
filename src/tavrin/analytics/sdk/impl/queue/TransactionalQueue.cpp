/*
 * Moves a read position over the underlying queue instead of taking messages out, and holds new
 * messages aside until commit. Commit first passes the held messages on, then removes what was
 * read; rollback forgets both and resets the position.
 */
#include "tavrin/analytics/sdk/impl/queue/TransactionalQueue.h"

namespace tavrin::analytics::sdk::impl::queue {

EventMessagePtr TransactionalQueue::dequeue() {
    if (_dequeueCount >= _queue.count()) return nullptr;
    EventMessagePtr m = _queue.take(_dequeueCount);
    ++_dequeueCount;
    _read.push_back(m);
    return m;
}

// With 5 messages in the underlying queue, 2 held and 3 read, the count is 5 + 2 - 3 = 4.
int TransactionalQueue::count() const { return _queue.count() + int(_queuedMessages.size()) - _dequeueCount; }

void TransactionalQueue::commit(bool keepStored) {
    std::vector<EventMessagePtr> buffered = std::move(_queuedMessages);
    _queuedMessages.clear();
    for (const EventMessagePtr& m : buffered) _queue.enqueue(m);
    for (const EventMessagePtr& m : _read) {
        // Positions may have changed since the read, so the message is looked up by pointer; one
        // that has already left is passed over.
        for (int i = 0, n = _queue.count(); i < n; ++i) {
            if (_queue.take(i) != m) continue;
            if (keepStored)
                _queue.detachAt(i);
            else
                _queue.removeAt(i);
            // The removal makes n out of date, so the scan must stop here.
            break;
        }
    }
    _read.clear();
    _dequeueCount = 0;
}

void TransactionalQueue::rollback() {
    _dequeueCount = 0;
    _queuedMessages.clear();
    _read.clear();
}

}  // namespace tavrin::analytics::sdk::impl::queue
