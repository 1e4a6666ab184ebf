/*
 * Describes a service that gives access to five clusters on top of the common call operations. The
 * getters return references, so the clusters stay owned by the service and must not be used after
 * it is gone.
 */
#pragma once
#include "core/networking/services/IBaseNetworkService.h"

namespace core::networking::clusters {
// Declarations are enough for returning references; code that calls into a cluster has to include
// its header.
class IStoreCluster;
class IInventoryCluster;
class IUserDataCluster;
class ILeaderBoardCluster;
class IGameDataCluster;
}  // namespace core::networking::clusters

namespace core::networking::services {

// The service that carries the five call clusters.
class ICommonService : public virtual IBaseNetworkService {
public:
    static constexpr std::string_view QUALIFIED_NAME = "core::networking::services::ICommonService";
    virtual clusters::IStoreCluster& store() = 0;
    virtual clusters::IInventoryCluster& inventory() = 0;
    virtual clusters::IUserDataCluster& userData() = 0;
    virtual clusters::ILeaderBoardCluster& leaderBoard() = 0;
    virtual clusters::IGameDataCluster& gameData() = 0;
};

}  // namespace core::networking::services
