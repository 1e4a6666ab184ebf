#pragma once
#include <deque>
#include <functional>
#include <memory>

#include "platform/runtime/LoopQueue.h"
#include "tavrin/analytics/sdk/Settings.h"
#include "tavrin/analytics/sdk/api/IEnvironment.h"
#include "tavrin/analytics/sdk/api/IEventSender.h"
#include "tavrin/analytics/sdk/api/IPersistentQueue.h"

namespace tavrin::analytics::sdk::impl {

namespace queue {
class TransactionalQueue;
}

// The delivery loop. Each sendEvents sends the messages of a refused batch
// one by one, then the head of the queue: one message alone, or a batch of up
// to the settings' batch count. A message leaves the queue (and its stored
// copy the disk) only on "complete" for it or on the server's refusal of that
// one message; an "error" keeps the messages, makes the SDK offline and waits
// `sleepInterval` ms before a ping decides whether to go on. A message is
// never in two requests at once.
class QueueWorker {
public:
    QueueWorker(std::shared_ptr<api::IPersistentQueue> queue, std::shared_ptr<api::IEventSender> eventSender,
                std::shared_ptr<api::IEnvironment> environment, std::shared_ptr<const Settings> settings,
                uint32_t sleepInterval, platform::runtime::LoopQueue* loop = nullptr);
    ~QueueWorker();
    QueueWorker(const QueueWorker&) = delete;
    QueueWorker& operator=(const QueueWorker&) = delete;

    void sendEvents();
    // A queue send is in flight.
    bool isWaiting() const { return _isWaiting; }
    // The offline wait (or its ping) is running.
    bool isSleeping() const { return _checkConnection != 0 || _pinging; }
    // Messages of refused batches still to be sent alone, and those in flight.
    size_t resendsPending() const { return _messagesToResend.size(); }
    size_t resendsInFlight() const { return _resendsInFlight; }
    // Ends the offline wait and clears the offline flag (the quit flush sends
    // whatever the wait says).
    void wakeUp();
    // Called when the SDK comes back online.
    void setOnOnline(std::function<void()> fn) { _onOnline = std::move(fn); }

private:
    void tryResendMessages();
    void sendMessage();
    void sendBatch();
    void sleep();
    void checkConnection();
    void clearTimers();
    void setOffline(bool offline);
    void dropCorrupted(const EventMessagePtr& message);
    // The server could not be reached: offline, the wait, the messages kept.
    void unreachable(queue::TransactionalQueue& transaction);
    // The send failed before any request: the messages are kept.
    void failed(queue::TransactionalQueue& transaction, const std::string& why);

    std::shared_ptr<api::IPersistentQueue> _persistentQueue;
    std::shared_ptr<api::IEventSender> _eventSender;
    std::shared_ptr<api::IEnvironment> _environment;
    std::shared_ptr<const Settings> _settings;
    uint32_t _sleepInterval;
    platform::runtime::LoopQueue& _loop;
    platform::runtime::LoopQueue::Token _checkConnection = 0;
    bool _pinging = false;
    bool _isWaiting = false;
    std::deque<EventMessagePtr> _messagesToResend;
    size_t _resendsInFlight = 0;
    std::function<void()> _onOnline;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace tavrin::analytics::sdk::impl
