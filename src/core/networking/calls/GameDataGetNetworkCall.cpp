/*
 * Reads a single game data value, turning its stored division and key into parameters at the
 * service hand-over. The division rule is static because the list call applies it too, which keeps
 * both on the same default.
 */
#include "core/networking/calls/GameDataGetNetworkCall.h"

#include "core/networking/NetworkCallTypes.h"
#include "core/networking/ServiceParams.h"

namespace core::networking::calls {

using platform::data::Value;

std::string GameDataGetNetworkCall::divisionOf(const Text& gameDivision) {
    return gameDivision && !gameDivision->empty() ? *gameDivision : std::string("default");
}

GameDataGetNetworkCall::GameDataGetNetworkCall(Text gameDivision, Text key, CallBack callback, bool useCachedData,
                                               bool preventDuplicateSends)
    : AbstractPlatformNetworkCall(NetworkCallTypes::LOAD_GAME_DATA, {}, std::move(callback), useCachedData, preventDuplicateSends),
      _gameDivision(divisionOf(gameDivision)),
      _key(std::move(key)) {}

// The method name comes first, so this call and a list call with the same division and key text
// still differ.
platform::data::List GameDataGetNetworkCall::identityValues() const { return {Value(id()), Value(_gameDivision), text(_key)}; }

void GameDataGetNetworkCall::setServiceParams(std::shared_ptr<ServiceParams> params) {
    AbstractPlatformNetworkCall::setServiceParams(std::move(params));
    setFromService("externalGameId", ServiceParams::GAME_KEY);
    setParamValue("gameDivision", Value(_gameDivision));
    // An absent key removes the parameter, whereas an empty string is still set as a value.
    setParamValue("key", text(_key));
}

}  // namespace core::networking::calls
