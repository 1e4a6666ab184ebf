/*
 * Sends a score and signs it in two steps: the constructor lists the values to sign, and
 * setServiceParams adds the session key and then makes the signature.
 */
#include "core/networking/calls/UniversalLeaderboardSavePointsNetworkCall.h"

#include "core/networking/NetworkCallTypes.h"
#include "core/networking/NetworkManagerUtil.h"
#include "core/networking/ServiceParams.h"

namespace core::networking::calls {

using platform::data::Value;

UniversalLeaderboardSavePointsNetworkCall::UniversalLeaderboardSavePointsNetworkCall(Text leaderboardKey, double value,
                                                                                     bool isReplaceValue, CallBack callback,
                                                                                     bool useCachedData,
                                                                                     bool preventDuplicateSends)
    : AbstractPlatformNetworkCall(NetworkCallTypes::UNIVERSAL_LEADERBOARD_POINTS_SAVE,
                                  {{"leaderboardKey", text(leaderboardKey)}, {"value", Value(value)}, {"isReplaceValue", Value(isReplaceValue)}},
                                  std::move(callback), useCachedData, preventDuplicateSends) {
    // Both values are listed as text although the parameters hold a number and a flag; replacing
    // gives "true". The leaderboard key is sent but not listed.
    _signParams = {Value(NetworkManagerUtil::textOf(Value(value))), Value(isReplaceValue ? "true" : "false")};
}

void UniversalLeaderboardSavePointsNetworkCall::setServiceParams(std::shared_ptr<ServiceParams> params) {
    AbstractPlatformNetworkCall::setServiceParams(std::move(params));
    setFromService("userSessionKey", ServiceParams::USER_AUTH_TOKEN);
    // Comes last, so "ts" and "sign" follow "userSessionKey" among the parameters.
    sign();
}

}  // namespace core::networking::calls
