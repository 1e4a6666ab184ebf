/*
 * Holds the numbers that the tracking SDK is tuned by, with Default() as the ready-made set. The
 * constructor takes the queue, batch and flush values and the validation mode. Idle timeout,
 * environment check and persistent storage start from the member defaults and are changed by
 * setters. Nothing is checked here, so a caller must pass values the readers can work with.
 */
#pragma once
#include <cstdint>
#include <memory>

#include "tavrin/analytics/sdk/ValidationOptions.h"

namespace tavrin::analytics::sdk {

// The tracking SDK's limits and intervals.
class Settings {
public:
    Settings(int32_t offlineMessagesCount, int32_t batchMessagesCount, uint32_t flushTime,
             const ValidationOptions& validationOptions)
        : _offlineMessagesCount(offlineMessagesCount),
          _batchMessagesCount(batchMessagesCount),
          _flushTime(flushTime),
          _validationOptions(&validationOptions) {}

    // A new object on every call: 100 offline messages, batches of 20, a flush
    // every second, silent validation, idle after 5 minutes.
    static std::shared_ptr<Settings> Default() {
        auto s = std::make_shared<Settings>(100, 20, 1000, ValidationOptions::Silent());
        // 5 * 60 * 1000 ms; without this call the member's 0 would leave idle detection off.
        s->setIdleTimeout(300000);
        s->setEnvironmentCheckTimeout(1000);
        return s;
    }

    int32_t maxPayloadKeyLength() const { return 50; }
    int32_t maxPayloadValueLength() const { return 255; }
    int32_t maxEventNameLength() const { return 50; }
    int32_t offlineMessagesCount() const { return _offlineMessagesCount; }
    // Must be at least 1: QueueWorker::sendBatch fills a batch up to this size, and a batch
    // without messages is refused by the sender.
    int32_t batchMessagesCount() const { return _batchMessagesCount; }
    uint32_t flushTime() const { return _flushTime; }
    void setFlushTime(uint32_t v) { _flushTime = v; }
    const ValidationOptions& validationOptions() const { return *_validationOptions; }
    void setValidationOptions(const ValidationOptions& v) { _validationOptions = &v; }
    // 0 turns idle detection off.
    int32_t idleTimeout() const { return _idleTimeout; }
    void setIdleTimeout(int32_t v) { _idleTimeout = v; }
    int32_t environmentCheckTimeout() const { return _environmentCheckTimeout; }
    void setEnvironmentCheckTimeout(int32_t v) { _environmentCheckTimeout = v; }
    bool usePersistentStorage() const { return _usePersistentStorage; }
    void setUsePersistentStorage(bool v) { _usePersistentStorage = v; }

private:
    int32_t _offlineMessagesCount;
    int32_t _batchMessagesCount;
    uint32_t _flushTime;
    // A pointer, so the setter can switch to another member of the enumeration. The members are
    // function-local statics, so it stays valid and can be compared by identity.
    const ValidationOptions* _validationOptions;
    int32_t _idleTimeout = 0;
    int32_t _environmentCheckTimeout = 1000;
    bool _usePersistentStorage = true;
};

}  // namespace tavrin::analytics::sdk
