#pragma once
// The cluster operations a call plan names ("store.callStoreBuy", ...), each
// taking the call's own values as a JSON list, in the order of the call's
// constructor.
#include <functional>
#include <map>
#include <stdexcept>
#include <string>

#include "core/networking/calls/INetworkCall.h"
#include "platform/data/Value.h"

namespace core::networking::services {
class ICommonService;
}

namespace webservice {

// A plan argument of the wrong type or count; the message names it.
class ArgumentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using ClusterOperation = std::function<void(core::networking::services::ICommonService& service, bool batch,
                                            const platform::data::List& args, core::networking::calls::CallBack callback)>;

// Operation name to operation; every cluster operation is there.
const std::map<std::string, ClusterOperation>& clusterOperations();

}  // namespace webservice
