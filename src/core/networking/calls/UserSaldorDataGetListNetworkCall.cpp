/*
 * Asks for stored values by key and login, both fixed at construction, and adds the authorization
 * key once the service settings arrive.
 */
#include "core/networking/calls/UserSaldorDataGetListNetworkCall.h"

#include "core/networking/NetworkCallTypes.h"
#include "core/networking/ServiceParams.h"

namespace core::networking::calls {

// Keys and logins are each one ready-made text, passed on without being split or joined here.
UserSaldorDataGetListNetworkCall::UserSaldorDataGetListNetworkCall(Text keys, Text logins, CallBack callback,
                                                                   bool useCachedData, bool preventDuplicateSends)
    : AbstractPlatformNetworkCall(NetworkCallTypes::LIST_USER_SALDOR_DATA_BY_KEYS, {{"keys", text(keys)}, {"logins", text(logins)}},
                                  std::move(callback), useCachedData, preventDuplicateSends) {}

void UserSaldorDataGetListNetworkCall::setServiceParams(std::shared_ptr<ServiceParams> params) {
    // Hands the settings over before the key is looked up; params is empty afterwards.
    AbstractPlatformNetworkCall::setServiceParams(std::move(params));
    setFromService("authorizationKey", ServiceParams::AUTHORIZATION_KEY);
}

}  // namespace core::networking::calls
