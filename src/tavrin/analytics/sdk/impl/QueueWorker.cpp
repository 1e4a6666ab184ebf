/*
 * Delivers queued messages through the event sender and keeps the offline flag in step with the
 * answers. sendEvents first resends, one by one, the messages of refused batches, then opens a
 * transaction on the queue for one message or a batch; the answer commits it or rolls it back. An
 * unreachable server sets the flag, which stops sendEvents, and starts timed pings that repeat
 * until the server answers "complete". Callbacks and timers can outlive the worker, so they test a
 * weak reference to _alive before touching it.
 */
#include "tavrin/analytics/sdk/impl/QueueWorker.h"

#include "platform/log/Log.h"
#include "tavrin/analytics/sdk/impl/HttpClient.h"
#include "tavrin/analytics/sdk/impl/Trace.h"
#include "tavrin/analytics/sdk/impl/exceptions/EventCorruptedException.h"
#include "tavrin/analytics/sdk/impl/queue/TransactionalQueue.h"
#include "tavrin/analytics/sdk/utils/DateUtils.h"

namespace tavrin::analytics::sdk::impl {

using exceptions::EventCorruptedException;
using queue::TransactionalQueue;

namespace {
void log(const std::string& line) { platform::log::info(Trace::LOG, "QueueWorker => " + line); }
void warn(const std::string& line) { platform::log::warning(Trace::LOG, "QueueWorker => " + line); }
}  // namespace

QueueWorker::QueueWorker(std::shared_ptr<api::IPersistentQueue> queue, std::shared_ptr<api::IEventSender> eventSender,
                         std::shared_ptr<api::IEnvironment> environment, std::shared_ptr<const Settings> settings,
                         uint32_t sleepInterval, platform::runtime::LoopQueue* loop)
    : _persistentQueue(std::move(queue)),
      _eventSender(std::move(eventSender)),
      _environment(std::move(environment)),
      _settings(std::move(settings)),
      _sleepInterval(sleepInterval),
      _loop(loop ? *loop : platform::runtime::LoopQueue::main()) {}

QueueWorker::~QueueWorker() {
    _alive.reset();
    clearTimers();
}

void QueueWorker::setOffline(bool offline) {
    // Read before the write, since _onOnline runs only on the change from offline to online and
    // not on each successful answer.
    const bool was = _environment->isOffline();
    _environment->setIsOffline(offline);
    if (was && !offline && _onOnline) _onOnline();
}

void QueueWorker::sendEvents() {
    if (_environment->isOffline()) return;
    tryResendMessages();
    if (_persistentQueue->count() == 0) return;
    // Set before sending because the answer's callback clears it; set afterwards, it would stay on
    // if the callback ran inside the send.
    _isWaiting = true;
    // With batches of 20 and each answer "complete", 41 queued messages take three calls: 20, 20,
    // and the last one alone.
    if (_persistentQueue->count() == 1)
        sendMessage();
    else
        sendBatch();
}

// Only logs and traces; the caller removes the message from its queue or from disk.
void QueueWorker::dropCorrupted(const EventMessagePtr& message) {
    warn("a stored message cannot be sent (no name or id) and is dropped: " + (message ? message->describe() : "none"));
    Trace::dropped(message ? message->eventName : std::nullopt, "corrupted");
}

void QueueWorker::tryResendMessages() {
    while (!_messagesToResend.empty() && !_environment->isOffline()) {
        EventMessagePtr message = std::move(_messagesToResend.front());
        // Taken out before the send, so a further call cannot send the same message while its
        // answer is pending.
        _messagesToResend.pop_front();
        std::weak_ptr<bool> alive = _alive;
        // Raised before the send; the callback lowers it, or a catch block does when the send
        // throws.
        ++_resendsInFlight;
        try {
            _eventSender->send(message, [this, alive, message](const std::string& result) {
                if (alive.expired()) return;
                --_resendsInFlight;
                if (result == HttpClient::COMPLETE) {
                    setOffline(false);
                    clearTimers();
                    // The message left the queue when its batch was refused, so only the stored
                    // copy remains to be deleted.
                    _persistentQueue->discardStored(*message);
                } else if (result == HttpClient::SERVER_DECLINE) {
                    warn("the server refused a message sent again alone; it is removed: " + message->describe());
                    Trace::dropped(message->eventName, "declined");
                    _persistentQueue->discardStored(*message);
                } else {
                    // Kept (in memory and on disk) for the next attempt.
                    _messagesToResend.push_back(message);
                    setOffline(true);
                    sleep();
                    log("Can't re-send message to the analytics server " + message->describe());
                }
            });
        } catch (const EventCorruptedException&) {
            --_resendsInFlight;
            dropCorrupted(message);
            _persistentQueue->discardStored(*message);
        } catch (...) {
            --_resendsInFlight;
            // Goes back to the front, so the order is unchanged when the error reaches the caller.
            _messagesToResend.push_front(message);
            throw;
        }
    }
}

void QueueWorker::sendMessage() {
    // Shared with the callback, which keeps the transaction open until the answer arrives.
    auto transaction = std::make_shared<TransactionalQueue>(*_persistentQueue);
    EventMessagePtr message;
    try {
        // sendEvents comes here with exactly one message in the queue, so there is one to take.
        message = transaction->dequeue();
        message->hostId = _environment->hostId();
        message->appId = _environment->appId();
        message->sentTime = utils::DateUtils::nowUtc();
        std::weak_ptr<bool> alive = _alive;
        _eventSender->send(message, [this, alive, transaction, message](const std::string& result) {
            if (alive.expired()) return;
            if (result == HttpClient::COMPLETE) {
                setOffline(false);
                clearTimers();
                transaction->commit();
            } else if (result == HttpClient::SERVER_DECLINE) {
                warn("Server can't process a message, will remove it. " + message->describe());
                Trace::dropped(message->eventName, "declined");
                // Committed like a success: rolled back, the refused message would be sent and
                // refused again on each call.
                transaction->commit();
            } else {
                unreachable(*transaction);
            }
            _isWaiting = false;
        });
    } catch (const EventCorruptedException&) {
        // A head that can never be sent would stop delivery for good.
        dropCorrupted(message);
        // The send threw before any request began, so no callback will close the transaction or
        // clear _isWaiting.
        transaction->commit();
        _isWaiting = false;
    } catch (const std::exception& e) {
        failed(*transaction, std::string(": ") + e.what());
    }
}

void QueueWorker::sendBatch() {
    auto transaction = std::make_shared<TransactionalQueue>(*_persistentQueue);
    try {
        auto batch = std::make_shared<EventMessageBatch>();
        batch->eventMessages.emplace();
        batch->sentTime = utils::DateUtils::nowUtc();
        const int most = _settings->batchMessagesCount();
        while (int(batch->eventMessages->size()) < most) {
            EventMessagePtr message = transaction->dequeue();
            // Null means the queue ran out before the batch was full.
            if (!message) break;
            // All messages of a batch carry the batch's own time.
            message->sentTime = batch->sentTime;
            message->hostId = _environment->hostId();
            message->appId = _environment->appId();
            batch->eventMessages->push_back(std::move(message));
        }
        std::weak_ptr<bool> alive = _alive;
        _eventSender->sendBatch(batch, [this, alive, transaction, batch](const std::string& result) {
            if (alive.expired()) return;
            if (result == HttpClient::COMPLETE) {
                setOffline(false);
                clearTimers();
                transaction->commit();
            } else if (result == HttpClient::SERVER_DECLINE) {
                log("Server can't process some messages from batch, will try send them.");
                // A refusal does not tell which message was at fault. Each is sent again alone by
                // the next sendEvents, so in a refused batch of 20 one bad message is lost and the
                // other 19 can still get through.
                for (const EventMessagePtr& m : *batch->eventMessages) _messagesToResend.push_back(m);
                // They leave the queue but stay on disk until each is answered.
                transaction->commit(true);
            } else {
                unreachable(*transaction);
            }
            _isWaiting = false;
        });
    } catch (const EventCorruptedException&) {
        // The sender refuses a batch for having no messages, so there is no single message to drop
        // here as in sendMessage.
        failed(*transaction, " event was corrupted");
    } catch (const std::exception& e) {
        failed(*transaction, std::string(": ") + e.what());
    }
}

// Leaves _isWaiting to the calling callback, which clears it after the rollback.
void QueueWorker::unreachable(queue::TransactionalQueue& transaction) {
    setOffline(true);
    sleep();
    log("No access to server. Check your internet connection or server is down.");
    transaction.rollback();
}

// For errors thrown while sending: the offline flag and the timer stay as they are, so the next
// sendEvents tries again. _isWaiting is cleared here because no answer will come.
void QueueWorker::failed(queue::TransactionalQueue& transaction, const std::string& why) {
    warn("Can't send events because of" + why);
    transaction.rollback();
    _isWaiting = false;
}

void QueueWorker::sleep() {
    // Replaces a check already scheduled, so at most one timer is pending.
    clearTimers();
    std::weak_ptr<bool> alive = _alive;
    _checkConnection = _loop.setTimeout(_sleepInterval, [this, alive] {
        if (alive.expired()) return;
        // The timer has fired; its id is forgotten so that clearTimers does not use it again.
        _checkConnection = 0;
        checkConnection();
    });
}

void QueueWorker::checkConnection() {
    std::weak_ptr<bool> alive = _alive;
    _pinging = true;
    try {
        _eventSender->sendPing([this, alive](const std::string& result) {
            if (alive.expired()) return;
            _pinging = false;
            clearTimers();
            // Anything but "complete" counts as offline, so a ping answered with 403
            // ("server_decline") leads to another sleep.
            setOffline(result != HttpClient::COMPLETE);
            if (_environment->isOffline()) sleep();
        });
    } catch (const std::exception& e) {
        _pinging = false;
        warn(std::string("the connection check failed: ") + e.what());
        // No callback follows a throw, so the next check is scheduled here; otherwise the pings
        // would stop while the worker is still offline.
        sleep();
    }
}

void QueueWorker::clearTimers() {
    if (_checkConnection) _loop.clearTimer(_checkConnection);
    _checkConnection = 0;
}

// Goes online without asking the server. The flag changes last because _onOnline may start
// sending, and a timer set by a failure there must not be cleared afterwards.
void QueueWorker::wakeUp() {
    clearTimers();
    _pinging = false;
    setOffline(false);
}

}  // namespace tavrin::analytics::sdk::impl
