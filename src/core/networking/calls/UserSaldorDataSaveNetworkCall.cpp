/*
 * Builds the parameter list of one save request and completes it when the service hands over its
 * parameters. The constructor fixes the caller's values and the texts to sign; setServiceParams
 * then adds two service values and signs last.
 */
#include "core/networking/calls/UserSaldorDataSaveNetworkCall.h"

#include "core/networking/NetworkCallTypes.h"
#include "core/networking/ServiceParams.h"

namespace core::networking::calls {

using platform::data::Value;

UserSaldorDataSaveNetworkCall::UserSaldorDataSaveNetworkCall(Text key, Text value, std::optional<int64_t> expirationDate,
                                                             Text referralUserLogin, Text access, CallBack callback,
                                                             bool useCachedData, bool preventDuplicateSends)
    : AbstractPlatformNetworkCall(NetworkCallTypes::SAVE_USER_SALDOR_DATA,
                                  {{"key", text(key)},
                                   {"value", text(value)},
                                   {"expirationDate", expirationDate ? Value(*expirationDate) : Value()},
                                   {"referralUserLogin", text(referralUserLogin)},
                                   {"access", text(access)}},
                                  std::move(callback), useCachedData, preventDuplicateSends) {
    // The order is key, then value. The expiry, referral login and access travel as parameters but
    // are not in this list.
    _signParams = {text(key), text(value)};
}

void UserSaldorDataSaveNetworkCall::setServiceParams(std::shared_ptr<ServiceParams> params) {
    // The move leaves params empty, so the lines below go through the base, which must therefore
    // receive it first.
    AbstractPlatformNetworkCall::setServiceParams(std::move(params));
    setFromService("authorizationKey", ServiceParams::AUTHORIZATION_KEY);
    setFromService("userAuthToken", ServiceParams::USER_AUTH_TOKEN);
    sign();
}

}  // namespace core::networking::calls
