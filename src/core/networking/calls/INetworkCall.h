#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/common/api/IDestroyable.h"
#include "core/networking/entities/PlatformCallResult.h"
#include "platform/data/Value.h"
#include "platform/events/EventDispatcher.h"

namespace core::networking {
class ServiceParams;
}

namespace core::networking::calls {

using entities::CallResultPtr;
// A call's callback: a handle with identity, so a service can detach it
// (removeCallBack). The result is null when the call ended without one.
using CallBackFn = std::function<void(const CallResultPtr& result)>;
using CallBack = std::shared_ptr<const CallBackFn>;
inline CallBack makeCallBack(CallBackFn fn) { return std::make_shared<const CallBackFn>(std::move(fn)); }

// The ordered parameters of a call: (name, value) pairs.
using CallParams = std::vector<std::pair<std::string, platform::data::Value>>;

// One request of the web-service client. A call is made for one request,
// completes exactly once (callComplete, then its callback) and destroys
// itself. Calls live in shared pointers and keep themselves alive while in
// flight; an answer, status or error that arrives after completion is ignored.
class INetworkCall : public platform::events::EventDispatcher,
                     public common::api::IDestroyable,
                     public std::enable_shared_from_this<INetworkCall> {
public:
    // Ends the call at once with that result, unparsed.
    virtual void stop(const CallResultPtr& result) = 0;
    // Batch hook: may mark the other, queued call for deletion.
    virtual void optimizeBatchCall(INetworkCall& other) = 0;
    // The parameter's value; null when not set.
    virtual platform::data::Value getParamValue(std::string_view name) const = 0;
    // Sets or replaces the parameter; null removes it.
    virtual void setParamValue(std::string_view name, platform::data::Value value) = 0;
    // Whether the watchdog watches the call.
    virtual bool logEnabled() const = 0;
    virtual int64_t bytesSent() const = 0;
    virtual int64_t bytesTotal() const = 0;
    virtual int64_t uniqueId() const = 0;
    // The method name.
    virtual const std::string& id() const = 0;
    virtual std::string executeMethodName() const = 0;
    virtual std::string batchMethodName() const = 0;
    virtual const CallBack& callback() const = 0;
    virtual void setCallback(CallBack callback) = 0;
    virtual const CallResultPtr& resultData() const = 0;
    virtual bool useCachedData() const = 0;
    virtual bool preventDuplicateSends() const = 0;
    // The cache key, computed on first use and kept.
    virtual const std::string& hash() = 0;
    virtual bool batchable() const = 0;
    virtual bool batchOptimization() const = 0;
    virtual std::string requestMethod() const = 0;
    virtual bool markedForDelete() const = 0;
    virtual void setMarkedForDelete(bool value) = 0;

    // Client-internal: the service (or the batch) hands its parameters over
    // before sending, and then executes the call.
    virtual void setServiceParams(std::shared_ptr<ServiceParams> params) = 0;
    virtual void execute() = 0;
    virtual bool completed() const = 0;
};

using NetworkCallPtr = std::shared_ptr<INetworkCall>;

}  // namespace core::networking::calls
