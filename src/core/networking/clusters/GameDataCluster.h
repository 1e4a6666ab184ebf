/*
 * Joins the game data interface, which callers see, to the privately inherited sending code, which
 * they don't.
 */
#pragma once
#include "core/networking/clusters/CallsCluster.h"
#include "core/networking/clusters/IGameDataCluster.h"

namespace core::networking::clusters {

// The inherited constructor stores a reference to the service, so the service must outlive this
// object.
class GameDataCluster : public IGameDataCluster, private CallsCluster {
public:
    using CallsCluster::CallsCluster;
    void callGameDataGet(bool batch, Text gameDivision, Text key, calls::CallBack callback, bool useCachedData,
                         bool preventDuplicateSends) override;
    void callGameDataGetList(bool batch, Text gameDivision, Text keys, calls::CallBack callback, bool useCachedData,
                             bool preventDuplicateSends) override;
};

}  // namespace core::networking::clusters
