#pragma once
#include <memory>

#include "core/networking/calls/INetworkCall.h"

namespace core::networking::services {
class ICommonService;
}

namespace core::networking::clusters {

// What every cluster does with the call it builds: queue it for the next
// batch or execute it. The cluster keeps no reference to the call.
class CallsCluster {
public:
    explicit CallsCluster(services::ICommonService& service) : _service(service) {}

protected:
    void send(bool batch, const calls::NetworkCallPtr& call);
    services::ICommonService& _service;
};

}  // namespace core::networking::clusters
