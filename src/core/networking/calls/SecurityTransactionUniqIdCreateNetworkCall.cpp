/*
 * Asks for a transaction id, with the settings text fixed at construction and the session token
 * added when the service settings are handed over.
 */
#include "core/networking/calls/SecurityTransactionUniqIdCreateNetworkCall.h"

#include "core/networking/ServiceParams.h"

namespace core::networking::calls {

using platform::data::Value;

SecurityTransactionUniqIdCreateNetworkCall::SecurityTransactionUniqIdCreateNetworkCall(
    const std::optional<std::string>& settings, CallBack callback, bool useCachedData, bool preventDuplicateSends)
    : AbstractPlatformNetworkCall(NetworkCallTypes::SECURITY_TRANSACTION_UNIQ_ID_CREATE,
                                  {{"settings", settings ? Value(*settings) : Value()}}, std::move(callback), useCachedData,
                                  preventDuplicateSends) {}

void SecurityTransactionUniqIdCreateNetworkCall::setServiceParams(std::shared_ptr<ServiceParams> params) {
    AbstractPlatformNetworkCall::setServiceParams(params);
    const auto token = params ? params->getData(ServiceParams::USER_AUTH_TOKEN) : std::nullopt;
    // Like the settings text in the constructor, an absent token becomes a null value and not "",
    // which keeps "none" apart from an empty text.
    setParamValue("userSessionKey", token ? Value(*token) : Value());
}

}  // namespace core::networking::calls
