/*
 * Caps how many messages pile up while the environment reports offline, and forwards the others to
 * the inner queue. Each drop is traced and counted at once; the summary warning waits for the next
 * enqueue made online or for a direct reportDrops call.
 */
#include "tavrin/analytics/sdk/impl/queue/LimitedQueue.h"

#include "platform/log/Log.h"
#include "tavrin/analytics/sdk/impl/Trace.h"

namespace tavrin::analytics::sdk::impl::queue {

// The limit is copied here, so later changes to the settings do not reach this queue.
LimitedQueue::LimitedQueue(std::shared_ptr<api::IPersistentQueue> queue, std::shared_ptr<api::IEnvironment> environment,
                           const Settings& settings)
    : PersistentQueueProxy(std::move(queue)),
      _environment(std::move(environment)),
      _offlineMessagesCount(settings.offlineMessagesCount()) {}

void LimitedQueue::enqueue(const EventMessagePtr& message) {
    // Without an environment the queue counts as online and drops nothing.
    const bool offline = _environment && _environment->isOffline();
    if (!offline) reportDrops();
    // With a limit of 100, a message that finds 99 queued goes in and the next one is dropped.
    if (offline && count() >= _offlineMessagesCount) {
        ++_dropped;
        Trace::dropped(message ? message->eventName : std::nullopt, "offline-cap");
        return;
    }
    _queue->enqueue(message);
}

void LimitedQueue::reportDrops() {
    if (_dropped == 0) return;
    platform::log::warning(Trace::LOG, "LimitedQueue => enqueue :: " + std::to_string(_dropped) +
                                           " events were dropped while offline with " +
                                           std::to_string(_offlineMessagesCount) + " queued");
    _dropped = 0;
}

}  // namespace tavrin::analytics::sdk::impl::queue
