/*
 * Declares a leaderboard page read whose query is given up front and whose authorization is added
 * at the hand-over.
 */
#pragma once
#include "core/networking/calls/AbstractPlatformNetworkCall.h"

namespace core::networking::calls {

// Reads one page of a universal leaderboard ("UniversalLeaderboard/GetPage").
class UniversalLeaderboardGetPageNetworkCall : public AbstractPlatformNetworkCall {
public:
    // The first seven arguments have no defaults, so a caller without user ids or data keys must
    // pass std::nullopt for them.
    UniversalLeaderboardGetPageNetworkCall(Text leaderboardKey, Text timeFrame, int32_t pageSize, int32_t pageNumber,
                                           int32_t offset, Text userIds, Text userDataKeys, CallBack callback = nullptr,
                                           bool useCachedData = true, bool preventDuplicateSends = true);
    // Adds "authorizationKey".
    void setServiceParams(std::shared_ptr<ServiceParams> params) override;
};

}  // namespace core::networking::calls
