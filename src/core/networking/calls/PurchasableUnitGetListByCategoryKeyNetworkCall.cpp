/*
 * Asks for the purchasable units of a category. The filters are fixed as parameters at
 * construction, and only the game key waits for the service hand-over.
 */
#include "core/networking/calls/PurchasableUnitGetListByCategoryKeyNetworkCall.h"

#include "core/networking/NetworkCallTypes.h"
#include "core/networking/ServiceParams.h"

namespace core::networking::calls {

// An absent category key or free filter is passed as null, which keeps it distinct from an empty
// string; the recursive flag travels as a boolean.
PurchasableUnitGetListByCategoryKeyNetworkCall::PurchasableUnitGetListByCategoryKeyNetworkCall(
    Text categoryKey, bool recursive, Text isFreeFilter, CallBack callback, bool useCachedData, bool preventDuplicateSends)
    : AbstractPlatformNetworkCall(NetworkCallTypes::GET_PURCHASABLE_UNITS_BY_CATEGORY,
                                  {{"categoryKey", text(categoryKey)},
                                   {"recursive", platform::data::Value(recursive)},
                                   {"isFreeFilter", text(isFreeFilter)}},
                                  std::move(callback), useCachedData, preventDuplicateSends) {}

void PurchasableUnitGetListByCategoryKeyNetworkCall::setServiceParams(std::shared_ptr<ServiceParams> params) {
    AbstractPlatformNetworkCall::setServiceParams(std::move(params));
    // If the service has no game key, the parameter is removed.
    setFromService("externalGameId", ServiceParams::GAME_KEY);
}

}  // namespace core::networking::calls
