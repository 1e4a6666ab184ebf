/*
 * Lets a message through to the inner queue only if it passes the shared validation, and turns a
 * broken rule into a warning and a trace entry.
 */
#include "tavrin/analytics/sdk/impl/validation/SilentValidationQueue.h"

#include <stdexcept>

#include "platform/log/Log.h"
#include "tavrin/analytics/sdk/impl/Trace.h"

namespace tavrin::analytics::sdk::impl::validation {

void SilentValidationQueue::enqueue(const EventMessagePtr& message) {
    try {
        // The message must not be null. Only std::invalid_argument is caught, so other exceptions
        // reach the caller.
        validate(*message);
    } catch (const std::invalid_argument& e) {
        platform::log::warning(Trace::LOG, std::string("SilentValidationQueue => enqueue :: ArgumentError: ") + e.what() +
                                               " (" + (message->eventName ? *message->eventName : std::string("no name")) + ")");
        Trace::dropped(message->eventName, "invalid");
        return;
    }
    // Kept outside the try, so an error from the inner queue is not mistaken for a broken rule.
    _queue->enqueue(message);
}

}  // namespace tavrin::analytics::sdk::impl::validation
