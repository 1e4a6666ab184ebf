/*
 * Signs a user in with three optional values from the caller and three from the service settings.
 * The caller's values are kept in fields and become parameters only at the hand-over, so
 * identityValues reports them separately.
 */
#include "core/networking/calls/UserAuthenticateNetworkCall.h"

#include "core/networking/NetworkCallTypes.h"
#include "core/networking/ServiceParams.h"

namespace core::networking::calls {

using platform::data::Value;

UserAuthenticateNetworkCall::UserAuthenticateNetworkCall(Text ip, Text location, Text rs, CallBack callback,
                                                         bool useCachedData, bool preventDuplicateSends)
    : AbstractPlatformNetworkCall(NetworkCallTypes::USER_AUTHENTICATE, {}, std::move(callback), useCachedData,
                                  preventDuplicateSends),
      _ip(std::move(ip)),
      _location(std::move(location)),
      _rs(std::move(rs)) {}

// The call is built with no parameters, so without this override calls with different locations
// would have nothing of their own to tell them apart before the hand-over.
platform::data::List UserAuthenticateNetworkCall::identityValues() const {
    return {Value(id()), text(_ip), text(_location), text(_rs)};
}

void UserAuthenticateNetworkCall::setServiceParams(std::shared_ptr<ServiceParams> params) {
    AbstractPlatformNetworkCall::setServiceParams(std::move(params));
    setFromService("saldorKey", ServiceParams::SALDOR_KEY);
    setFromService("externalUserAuthToken", ServiceParams::FB_APP_ACCESSTOKEN);
    setFromService("authorizationKey", ServiceParams::AUTHORIZATION_KEY);
    setParamValue("IP", text(_ip));
    setParamValue("location", text(_location));
    setParamValue("rs", text(_rs));
    // Set on every hand-over; callers have no switch for it.
    setParamValue("forceCreate", Value(true));
}

}  // namespace core::networking::calls
