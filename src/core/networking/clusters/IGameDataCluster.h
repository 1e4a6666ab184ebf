/*
 * Declares the game data requests, for one key or for a text of keys, both within a gameDivision.
 */
#pragma once
#include "core/networking/clusters/IStoreCluster.h"

namespace core::networking::clusters {

class IGameDataCluster : public ICallsCluster {
public:
    // The defaults belong to this interface type; the override doesn't repeat them.
    virtual void callGameDataGet(bool batch, Text gameDivision, Text key, calls::CallBack callback = nullptr,
                                 bool useCachedData = true, bool preventDuplicateSends = true) = 0;
    virtual void callGameDataGetList(bool batch, Text gameDivision, Text keys, calls::CallBack callback = nullptr,
                                     bool useCachedData = true, bool preventDuplicateSends = true) = 0;
};

}  // namespace core::networking::clusters
