/*
 * Asks for the profile records of the given logins, which are fixed at construction, and adds the
 * authorization key at the hand-over.
 */
#include "core/networking/calls/UserDetailsGetListNetworkCall.h"

#include "core/networking/NetworkCallTypes.h"
#include "core/networking/ServiceParams.h"

namespace core::networking::calls {

UserDetailsGetListNetworkCall::UserDetailsGetListNetworkCall(Text logins, CallBack callback, bool useCachedData,
                                                             bool preventDuplicateSends)
    : AbstractPlatformNetworkCall(NetworkCallTypes::USER_DETAILS_GET_LIST, {{"logins", text(logins)}}, std::move(callback),
                                  useCachedData, preventDuplicateSends) {}

void UserDetailsGetListNetworkCall::setServiceParams(std::shared_ptr<ServiceParams> params) {
    // The base class must have the settings before the key is fetched, since setFromService is not
    // given params itself.
    AbstractPlatformNetworkCall::setServiceParams(std::move(params));
    setFromService("authorizationKey", ServiceParams::AUTHORIZATION_KEY);
}

}  // namespace core::networking::calls
