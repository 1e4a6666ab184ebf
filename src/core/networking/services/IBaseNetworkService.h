#pragma once
#include <memory>

#include "core/common/api/IDestroyable.h"
#include "platform/events/EventDispatcher.h"

namespace core::networking {
class ServiceParams;
}

namespace core::networking::services {

// A web service of the platform: sends calls to its common web service.
class IBaseNetworkService : public platform::events::EventDispatcher, public common::api::IDestroyable {
public:
    // The enabled flag, the batch flush interval in seconds and the shared parameters.
    virtual void initialize(bool enabled, double flushIntervalSeconds, std::shared_ptr<ServiceParams> params) = 0;
    virtual bool enabled() const = 0;
};

}  // namespace core::networking::services
