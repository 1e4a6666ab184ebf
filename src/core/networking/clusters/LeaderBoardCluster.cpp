/*
 * Builds the two leaderboard calls and sends each by the batch flag, leaving the arguments as the
 * caller gave them.
 */
#include "core/networking/clusters/LeaderBoardCluster.h"

#include "core/networking/calls/UniversalLeaderboardGetPageNetworkCall.h"
#include "core/networking/calls/UniversalLeaderboardSavePointsNetworkCall.h"

namespace core::networking::clusters {

using namespace calls;

void LeaderBoardCluster::callUniversalLeaderboardGetPage(bool batch, Text leaderboardKey, Text timeFrame, int32_t pageSize,
                                                         int32_t pageNumber, int32_t offset, Text userIds, Text userDataKeys,
                                                         CallBack callback, bool useCachedData, bool preventDuplicateSends) {
    // Size, number and offset are three neighbouring int32_t values, so the compiler accepts them
    // in any order: 20, 2, 0 and 2, 20, 0 both build. Keep this order in step with the call's
    // constructor.
    send(batch, std::make_shared<UniversalLeaderboardGetPageNetworkCall>(leaderboardKey, timeFrame, pageSize, pageNumber, offset,
                                                                         userIds, userDataKeys, callback, useCachedData,
                                                                         preventDuplicateSends));
}

void LeaderBoardCluster::callUniversalLeaderboardSavePoints(bool batch, Text leaderboardKey, double value, bool isReplaceValue,
                                                            CallBack callback, bool useCachedData, bool preventDuplicateSends) {
    // A double and a bool convert to each other implicitly, so swapping value and isReplaceValue
    // would also compile.
    send(batch, std::make_shared<UniversalLeaderboardSavePointsNetworkCall>(leaderboardKey, value, isReplaceValue, callback,
                                                                            useCachedData, preventDuplicateSends));
}

}  // namespace core::networking::clusters
