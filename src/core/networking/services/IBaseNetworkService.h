#pragma once
#include <memory>

#include "core/common/api/IDestroyable.h"
#include "core/networking/calls/INetworkCall.h"
#include "platform/events/EventDispatcher.h"

namespace core::networking {
class ServiceParams;
}

namespace core::networking::services {

// A web service of the platform: sends calls to its common web service one by
// one or in batches, answers repeated calls from its cache, and reports lost
// links and sessions ("connectionLost", "networkManagerInitiated", ...).
class IBaseNetworkService : public platform::events::EventDispatcher, public common::api::IDestroyable {
public:
    // The enabled flag, the batch flush interval in seconds and the shared parameters.
    virtual void initialize(bool enabled, double flushIntervalSeconds, std::shared_ptr<ServiceParams> params) = 0;
    // Sends one call now (or answers it from the cache, or with null while disabled).
    virtual void executeCall(const calls::NetworkCallPtr& call) = 0;
    // Queues a call for the next batch; a call that cannot be batched is executed.
    virtual void batchCall(const calls::NetworkCallPtr& call) = 0;
    // Sends the queued calls as one batch; the callback gets the batch's
    // result (null at once when nothing is queued).
    virtual void flushBatch(const calls::CallBack& callback = nullptr) = 0;
    virtual void invalidateSession() = 0;
    virtual bool ifBatchHasCalls() const = 0;
    // Detaches the callback from every pending call that carries it.
    virtual void removeCallBack(const calls::CallBack& callback) = 0;
    virtual bool enabled() const = 0;
};

}  // namespace core::networking::services
