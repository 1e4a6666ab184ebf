/*
 * Asks for a user's whole inventory, with the user and the choice about empty entries set at
 * construction and the authorization key at the hand-over.
 */
#include "core/networking/calls/UserInventoryGetAllNetworkCall.h"

#include "core/networking/NetworkCallTypes.h"
#include "core/networking/ServiceParams.h"

namespace core::networking::calls {

// The user id is passed on as given: this call does not replace a missing one with the login
// setting, unlike UserInventoryGetCategoryNetworkCall.
UserInventoryGetAllNetworkCall::UserInventoryGetAllNetworkCall(Text userId, bool includeEmpty, CallBack callback,
                                                               bool useCachedData, bool preventDuplicateSends)
    : AbstractPlatformNetworkCall(NetworkCallTypes::GET_INVENTORY,
                                  {{"userId", text(userId)}, {"includeEmpty", platform::data::Value(includeEmpty)}},
                                  std::move(callback), useCachedData, preventDuplicateSends) {}

void UserInventoryGetAllNetworkCall::setServiceParams(std::shared_ptr<ServiceParams> params) {
    AbstractPlatformNetworkCall::setServiceParams(std::move(params));
    setFromService("authorizationKey", ServiceParams::AUTHORIZATION_KEY);
}

}  // namespace core::networking::calls
