/*
 * Turns each game data request into a shared call object and hands it to the inherited send, which
 * queues or executes it.
 */
#include "core/networking/clusters/GameDataCluster.h"

#include "core/networking/calls/GameDataGetListNetworkCall.h"
#include "core/networking/calls/GameDataGetNetworkCall.h"

namespace core::networking::clusters {

using namespace calls;

void GameDataCluster::callGameDataGet(bool batch, Text gameDivision, Text key, CallBack callback, bool useCachedData,
                                      bool preventDuplicateSends) {
    // The batch flag decides the route alone and is not given to the call, so a queued call and an
    // executed one are built identically.
    send(batch, std::make_shared<GameDataGetNetworkCall>(gameDivision, key, callback, useCachedData, preventDuplicateSends));
}

void GameDataCluster::callGameDataGetList(bool batch, Text gameDivision, Text keys, CallBack callback, bool useCachedData,
                                          bool preventDuplicateSends) {
    send(batch, std::make_shared<GameDataGetListNetworkCall>(gameDivision, keys, callback, useCachedData, preventDuplicateSends));
}

}  // namespace core::networking::clusters
