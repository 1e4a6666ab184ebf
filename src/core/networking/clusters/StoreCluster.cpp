/*
 * Builds the store calls and hands them to the service. Five operations go through the inherited
 * send, where the batch flag picks the queue or direct execution. The sixth, callPurchaseItem,
 * goes straight to the service, which is why the full ICommonService type is included here.
 * Arguments pass into the calls unchanged, and no state is kept between operations.
 */
#include "core/networking/clusters/StoreCluster.h"

#include "core/networking/calls/PurchasableUnitGetListByCategoryKeyNetworkCall.h"
#include "core/networking/calls/PurchasableUnitGetListNetworkCall.h"
#include "core/networking/calls/PurchasableUnitGetNetworkCall.h"
#include "core/networking/calls/PurchaseItemNetworkCall.h"
#include "core/networking/calls/StoreBuyNetworkCall.h"
#include "core/networking/calls/StoreGetFreeNetworkCall.h"
#include "core/networking/services/ICommonService.h"

namespace core::networking::clusters {

using namespace calls;

void StoreCluster::callPurchasableUnitGetListByCategoryKey(bool batch, Text categoryKey, bool recursive, Text isFreeFilter,
                                                           CallBack callback, bool useCachedData, bool preventDuplicateSends) {
    // The call is built before the route is chosen, so its construction cost is the same for both
    // routes.
    send(batch, std::make_shared<PurchasableUnitGetListByCategoryKeyNetworkCall>(categoryKey, recursive, isFreeFilter, callback,
                                                                                 useCachedData, preventDuplicateSends));
}

void StoreCluster::callPurchasableUnitGetList(bool batch, const std::optional<std::vector<std::string>>& keys, CallBack callback,
                                              bool useCachedData, bool preventDuplicateSends) {
    // The optional vector is forwarded whole, so none and an empty list reach the call as
    // different values.
    send(batch, std::make_shared<PurchasableUnitGetListNetworkCall>(keys, callback, useCachedData, preventDuplicateSends));
}

void StoreCluster::callStoreBuy(bool batch, Text keyQuantitySaleKeyList, Text paymentKey, int32_t totalPrice,
                                Text transactionType, Text transactionComment, Text discountTypeKeyList, CallBack callback,
                                bool useCachedData, bool preventDuplicateSends) {
    // The flags are forwarded, not forced: the false defaults sit in the interface, and a caller
    // who passes true gets true. totalPrice is likewise the caller's figure and is not computed
    // from the list.
    send(batch, std::make_shared<StoreBuyNetworkCall>(keyQuantitySaleKeyList, paymentKey, totalPrice, transactionType,
                                                      transactionComment, discountTypeKeyList, callback, useCachedData,
                                                      preventDuplicateSends));
}

void StoreCluster::callStoreGetFree(bool batch, Text keyAndQuantityList, Text transactionType, Text transactionComment,
                                    CallBack callback, bool useCachedData, bool preventDuplicateSends) {
    // There is no price among the arguments; otherwise this follows the path of callStoreBuy,
    // including the choice of queue or direct execution.
    send(batch, std::make_shared<StoreGetFreeNetworkCall>(keyAndQuantityList, transactionType, transactionComment, callback,
                                                          useCachedData, preventDuplicateSends));
}

void StoreCluster::callPurchasableUnitGetNetworkCall(bool batch, Text key, CallBack callback, bool useCachedData,
                                                     bool preventDuplicateSends) {
    // A single key, which may be none, is passed on as given.
    send(batch, std::make_shared<PurchasableUnitGetNetworkCall>(key, callback, useCachedData, preventDuplicateSends));
}

void StoreCluster::callPurchaseItem(const std::string& key, const std::string& saleKey, CallBack callback, int32_t quantity,
                                    const std::string& transactionType, const std::string& transactionComment,
                                    int32_t quantityMin, int32_t quantityMax, const std::string& pricepointId,
                                    const std::string& userLocale) {
    // Calling executeCall directly keeps a purchase out of the batch queue; going through send
    // would need a flag that this method does not have. The callback sits third, before the
    // quantity, unlike in the batched operations.
    _service.executeCall(std::make_shared<PurchaseItemNetworkCall>(key, saleKey, callback, quantity, transactionType,
                                                                   transactionComment, quantityMin, quantityMax,
                                                                   pricepointId, userLocale));
}

}  // namespace core::networking::clusters
