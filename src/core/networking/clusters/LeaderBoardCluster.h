/*
 * Implements the leaderboard interface; the private base supplies send and the service reference,
 * which must stay valid while the cluster is used.
 */
#pragma once
#include "core/networking/clusters/CallsCluster.h"
#include "core/networking/clusters/ILeaderBoardCluster.h"

namespace core::networking::clusters {

class LeaderBoardCluster : public ILeaderBoardCluster, private CallsCluster {
public:
    using CallsCluster::CallsCluster;
    // The interface's defaults are not repeated, so a caller holding this type must pass the
    // callback and both flags.
    void callUniversalLeaderboardGetPage(bool batch, Text leaderboardKey, Text timeFrame, int32_t pageSize, int32_t pageNumber,
                                         int32_t offset, Text userIds, Text userDataKeys, calls::CallBack callback,
                                         bool useCachedData, bool preventDuplicateSends) override;
    void callUniversalLeaderboardSavePoints(bool batch, Text leaderboardKey, double value, bool isReplaceValue,
                                            calls::CallBack callback, bool useCachedData, bool preventDuplicateSends) override;
};

}  // namespace core::networking::clusters
