#pragma once

namespace core::networking::clusters {

// The marker of every call cluster.
class ICallsCluster {
public:
    virtual ~ICallsCluster() = default;
};

}  // namespace core::networking::clusters
