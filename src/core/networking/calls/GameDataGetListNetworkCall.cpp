/*
 * Reads several game data values in one call. The division and keys are kept in fields from
 * construction and become parameters only at the service hand-over, so the identity values are
 * available before it.
 */
#include "core/networking/calls/GameDataGetListNetworkCall.h"

#include "core/networking/NetworkCallTypes.h"
#include "core/networking/ServiceParams.h"
#include "core/networking/calls/GameDataGetNetworkCall.h"

namespace core::networking::calls {

using platform::data::Value;

GameDataGetListNetworkCall::GameDataGetListNetworkCall(Text gameDivision, Text keys, CallBack callback, bool useCachedData,
                                                       bool preventDuplicateSends)
    : AbstractPlatformNetworkCall(NetworkCallTypes::LIST_GAME_DATA_BY_KEYS, {}, std::move(callback), useCachedData,
                                  preventDuplicateSends),
      _gameDivision(GameDataGetNetworkCall::divisionOf(gameDivision)),
      _keys(std::move(keys)) {}

// The division is already normalised here, so an absent one and "default" give equal values.
// Absent keys stay in the list as a null.
platform::data::List GameDataGetListNetworkCall::identityValues() const {
    return {Value(id()), Value(_gameDivision), text(_keys)};
}

void GameDataGetListNetworkCall::setServiceParams(std::shared_ptr<ServiceParams> params) {
    AbstractPlatformNetworkCall::setServiceParams(std::move(params));
    setFromService("externalGameId", ServiceParams::GAME_KEY);
    setParamValue("gameDivision", Value(_gameDivision));
    // Absent keys become null, which setParamValue treats as removal, so no "keys" parameter is
    // set.
    setParamValue("keys", text(_keys));
}

}  // namespace core::networking::calls
