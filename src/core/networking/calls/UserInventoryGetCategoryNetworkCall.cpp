/*
 * Asks for one inventory category and fills in the user from the service settings when the caller
 * named none. The fields used to check the answer come from UserInventoryGetAllNetworkCall, so
 * both reads follow one rule.
 */
#include "core/networking/calls/UserInventoryGetCategoryNetworkCall.h"

#include "core/networking/NetworkCallTypes.h"
#include "core/networking/ServiceParams.h"
#include "core/networking/calls/UserInventoryGetAllNetworkCall.h"

namespace core::networking::calls {

using platform::data::Value;

UserInventoryGetCategoryNetworkCall::UserInventoryGetCategoryNetworkCall(Text userId, Text categoryKey, bool recursive,
                                                                         CallBack callback, bool useCachedData,
                                                                         bool preventDuplicateSends)
    : AbstractPlatformNetworkCall(NetworkCallTypes::GET_INVENTORY_BY_CATEGORY_KEY,
                                  {{"userId", text(userId)}, {"categoryKey", text(categoryKey)}, {"recursive", Value(recursive)}},
                                  std::move(callback), useCachedData, preventDuplicateSends) {}

void UserInventoryGetCategoryNetworkCall::setServiceParams(std::shared_ptr<ServiceParams> params) {
    AbstractPlatformNetworkCall::setServiceParams(std::move(params));
    // Only a null id is replaced; an id given by the caller, even an empty text, stays. This has
    // to follow the base call, which receives the settings.
    if (getParamValue("userId").isNull()) setFromService("userId", ServiceParams::LOGIN);
    setFromService("authorizationKey", ServiceParams::AUTHORIZATION_KEY);
}

// Shares the field list, so a change to inventoryFields alters the check of both inventory reads.
platform::data::List UserInventoryGetCategoryNetworkCall::signatureKeys(const Value& result) const {
    return UserInventoryGetAllNetworkCall::inventoryFields(result);
}

}  // namespace core::networking::calls
