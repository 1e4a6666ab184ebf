#pragma once
#include "tavrin/analytics/sdk/EventMessage.h"

namespace tavrin::analytics::sdk::api {

// A queue of messages, first in first out. take and removeAt accept the
// indexes 0 to count() - 1; another index throws std::out_of_range.
class IPersistentQueue {
public:
    virtual ~IPersistentQueue() = default;
    virtual void enqueue(const EventMessagePtr& message) = 0;
    // The first message, removed; null when there is none.
    virtual EventMessagePtr dequeue() = 0;
    virtual EventMessagePtr take(int index) = 0;
    virtual void removeAt(int index) = 0;
    virtual int count() const = 0;
    // Takes the message out of the queue but keeps its stored copy (a message
    // handed on for delivery elsewhere stays on disk until discardStored).
    virtual void detachAt(int index) = 0;
    // Deletes the stored copy of a message that has left the queue.
    virtual void discardStored(const EventMessage& message) = 0;
};

}  // namespace tavrin::analytics::sdk::api
