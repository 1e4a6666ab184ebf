/*
 * Wraps another sender and records what passes through it. Each call goes to the inner sender
 * first, so an exception from there leaves before addData is reached and the message stays
 * unrecorded. The result of addData is ignored: a failed write does not disturb sending.
 */
#pragma once
#include <memory>
#include <string>

#include "tavrin/analytics/sdk/api/IEventSender.h"
#include "tavrin/analytics/sdk/api/IFileSystem.h"

namespace tavrin::analytics::sdk::impl::logging {

// Debug mode: passes every send on, then appends each message sent to the
// file system's entry `fileName`. A refused message is not written.
class DebugEventLogger : public api::IEventSender {
public:
    // `eventSender` must not be null, as each send goes through it; a null `fileSystem` only turns
    // the recording off.
    DebugEventLogger(std::shared_ptr<api::IFileSystem> fileSystem, std::string fileName,
                     std::shared_ptr<api::IEventSender> eventSender)
        : _fileSystem(std::move(fileSystem)), _fileName(std::move(fileName)), _eventSender(std::move(eventSender)) {}

    void send(const EventMessagePtr& message, Callback callback = {}) override {
        _eventSender->send(message, std::move(callback));
        if (_fileSystem) _fileSystem->addData(_fileName, message);
    }
    void sendBatch(const EventMessageBatchPtr& batch, Callback callback = {}) override {
        _eventSender->sendBatch(batch, std::move(callback));
        // A batch is recorded message by message, so its grouping is not kept.
        if (_fileSystem && batch->eventMessages)
            for (const EventMessagePtr& m : *batch->eventMessages) _fileSystem->addData(_fileName, m);
    }
    void sendPing(Callback callback = {}) override { _eventSender->sendPing(std::move(callback)); }

    const std::shared_ptr<api::IEventSender>& inner() const { return _eventSender; }

private:
    std::shared_ptr<api::IFileSystem> _fileSystem;
    std::string _fileName;
    std::shared_ptr<api::IEventSender> _eventSender;
};

}  // namespace tavrin::analytics::sdk::impl::logging
