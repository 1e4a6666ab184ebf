/*
 * Implements the store interface over the privately inherited CallsCluster, so callers see store
 * operations and not send. The one constructor argument is the service, held by reference.
 */
#pragma once
#include "core/networking/clusters/CallsCluster.h"
#include "core/networking/clusters/IStoreCluster.h"

namespace core::networking::clusters {

// The private base still gives the methods direct access to _service, which callPurchaseItem
// relies on.
class StoreCluster : public IStoreCluster, private CallsCluster {
public:
    using CallsCluster::CallsCluster;
    void callPurchasableUnitGetListByCategoryKey(bool batch, Text categoryKey, bool recursive, Text isFreeFilter,
                                                 calls::CallBack callback, bool useCachedData, bool preventDuplicateSends) override;
    // The vector is taken by reference, so no copy is made at this call boundary.
    void callPurchasableUnitGetList(bool batch, const std::optional<std::vector<std::string>>& keys, calls::CallBack callback,
                                    bool useCachedData, bool preventDuplicateSends) override;
    // The false defaults for both flags exist in the interface only; here they must be given.
    void callStoreBuy(bool batch, Text keyQuantitySaleKeyList, Text paymentKey, int32_t totalPrice, Text transactionType,
                      Text transactionComment, Text discountTypeKeyList, calls::CallBack callback, bool useCachedData,
                      bool preventDuplicateSends) override;
    void callStoreGetFree(bool batch, Text keyAndQuantityList, Text transactionType, Text transactionComment,
                          calls::CallBack callback, bool useCachedData, bool preventDuplicateSends) override;
    void callPurchasableUnitGetNetworkCall(bool batch, Text key, calls::CallBack callback, bool useCachedData,
                                           bool preventDuplicateSends) override;
    // Uses plain strings instead of Text, so a caller cannot pass none for the sale key, price
    // point or locale.
    void callPurchaseItem(const std::string& key, const std::string& saleKey, calls::CallBack callback, int32_t quantity,
                          const std::string& transactionType, const std::string& transactionComment, int32_t quantityMin,
                          int32_t quantityMax, const std::string& pricepointId, const std::string& userLocale) override;
};

}  // namespace core::networking::clusters
