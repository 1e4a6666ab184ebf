/*
 * Routes a built call by the batch flag: true goes to batchCall, false to executeCall.
 */
#include "core/networking/clusters/CallsCluster.h"

#include "core/networking/services/ICommonService.h"

namespace core::networking::clusters {

void CallsCluster::send(bool batch, const calls::NetworkCallPtr& call) {
    if (batch)
        _service.batchCall(call);
    else
        _service.executeCall(call);
}

}  // namespace core::networking::clusters
