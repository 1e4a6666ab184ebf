/*
 * Declares the leaderboard requests, one to read a page and one to save points, both addressed by
 * leaderboardKey.
 */
#pragma once
#include "core/networking/clusters/IStoreCluster.h"

namespace core::networking::clusters {

class ILeaderBoardCluster : public ICallsCluster {
public:
    // Paging has no defaults: size, number and offset must all be given. userIds and userDataKeys
    // are single texts and may be none.
    virtual void callUniversalLeaderboardGetPage(bool batch, Text leaderboardKey, Text timeFrame, int32_t pageSize,
                                                 int32_t pageNumber, int32_t offset, Text userIds, Text userDataKeys,
                                                 calls::CallBack callback = nullptr, bool useCachedData = true,
                                                 bool preventDuplicateSends = true) = 0;
    // isReplaceValue has no default either, so each caller decides it explicitly.
    virtual void callUniversalLeaderboardSavePoints(bool batch, Text leaderboardKey, double value, bool isReplaceValue,
                                                    calls::CallBack callback = nullptr, bool useCachedData = true,
                                                    bool preventDuplicateSends = true) = 0;
};

}  // namespace core::networking::clusters
