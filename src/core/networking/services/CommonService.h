/*
 * Bundles the five clusters into one service object. Each cluster is built with a reference to
 * this service, and the getters hand the clusters out through their interfaces. Calls, batching
 * and caching all come from the base.
 */
#pragma once
#include "core/networking/clusters/GameDataCluster.h"
#include "core/networking/clusters/InventoryCluster.h"
#include "core/networking/clusters/LeaderBoardCluster.h"
#include "core/networking/clusters/StoreCluster.h"
#include "core/networking/clusters/UserDataCluster.h"
#include "core/networking/services/BaseNetworkService.h"
#include "core/networking/services/ICommonService.h"

namespace core::networking::services {

// The service of the five call clusters, made in its constructor in the
// order store, inventory, user data, leaderboard, game data.
class CommonService : public BaseNetworkService, public ICommonService {
public:
    // The base classes are complete when *this is handed over, but clusters further down the list
    // are not yet built, so a cluster's constructor must not reach for them.
    CommonService() : _store(*this), _inventory(*this), _userData(*this), _leaderBoard(*this), _gameData(*this) {}

    clusters::IStoreCluster& store() override { return _store; }
    clusters::IInventoryCluster& inventory() override { return _inventory; }
    clusters::IUserDataCluster& userData() override { return _userData; }
    clusters::ILeaderBoardCluster& leaderBoard() override { return _leaderBoard; }
    clusters::IGameDataCluster& gameData() override { return _gameData; }

private:
    // The order of these declarations decides the construction order, whatever the initialiser
    // list says.
    clusters::StoreCluster _store;
    clusters::InventoryCluster _inventory;
    clusters::UserDataCluster _userData;
    clusters::LeaderBoardCluster _leaderBoard;
    clusters::GameDataCluster _gameData;
};

}  // namespace core::networking::services
