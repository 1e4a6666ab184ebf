/*
 * Asks for one page of a leaderboard. The choice of board, time frame, page and users is fixed at
 * construction, while the authorization key is filled in later, when the service settings are
 * handed over.
 */
#include "core/networking/calls/UniversalLeaderboardGetPageNetworkCall.h"

#include "core/networking/NetworkCallTypes.h"
#include "core/networking/ServiceParams.h"

namespace core::networking::calls {

using platform::data::Value;

// Page size, page number and offset go out as numbers just as the caller gave them, zero and
// negative values included; no range is enforced here.
UniversalLeaderboardGetPageNetworkCall::UniversalLeaderboardGetPageNetworkCall(Text leaderboardKey, Text timeFrame,
                                                                               int32_t pageSize, int32_t pageNumber,
                                                                               int32_t offset, Text userIds,
                                                                               Text userDataKeys, CallBack callback,
                                                                               bool useCachedData, bool preventDuplicateSends)
    : AbstractPlatformNetworkCall(NetworkCallTypes::UNIVERSAL_LEADERBOARD_GET_PAGE,
                                  {{"leaderboardKey", text(leaderboardKey)},
                                   {"timeFrame", text(timeFrame)},
                                   {"pageSize", Value(pageSize)},
                                   {"pageNumber", Value(pageNumber)},
                                   {"offset", Value(offset)},
                                   {"userIds", text(userIds)},
                                   {"userDataKeys", text(userDataKeys)}},
                                  std::move(callback), useCachedData, preventDuplicateSends) {}

void UniversalLeaderboardGetPageNetworkCall::setServiceParams(std::shared_ptr<ServiceParams> params) {
    // The base class takes the settings first. params is moved from here, so the line below must
    // not read it and goes through setFromService instead.
    AbstractPlatformNetworkCall::setServiceParams(std::move(params));
    setFromService("authorizationKey", ServiceParams::AUTHORIZATION_KEY);
}

}  // namespace core::networking::calls
