/*
 * Declares the store operations and the Text alias that the other cluster interfaces take from
 * here. Text keeps none apart from an empty string. Five of the six operations let the caller
 * choose the queue or direct execution by a flag; callPurchaseItem has no such flag. Every
 * operation returns void, so the callback is the one parameter through which an answer can come
 * back.
 */
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/networking/calls/INetworkCall.h"
#include "core/networking/clusters/ICallsCluster.h"

namespace core::networking::clusters {

using Text = std::optional<std::string>;

// Store calls. Each operation builds its call and executes it, or, with the
// batch flag, queues it for the next batch.
class IStoreCluster : public ICallsCluster {
public:
    // The free filter is a text, not a bool, so it has a third state: none.
    virtual void callPurchasableUnitGetListByCategoryKey(bool batch, Text categoryKey, bool recursive, Text isFreeFilter,
                                                         calls::CallBack callback = nullptr, bool useCachedData = true,
                                                         bool preventDuplicateSends = true) = 0;
    // Here the keys are a real vector; none and an empty vector are different arguments.
    virtual void callPurchasableUnitGetList(bool batch, const std::optional<std::vector<std::string>>& keys,
                                            calls::CallBack callback = nullptr, bool useCachedData = true,
                                            bool preventDuplicateSends = true) = 0;
    // A purchase is never answered from the cache: both flags default to false.
    virtual void callStoreBuy(bool batch, Text keyQuantitySaleKeyList, Text paymentKey, int32_t totalPrice,
                              Text transactionType, Text transactionComment, Text discountTypeKeyList = std::nullopt,
                              calls::CallBack callback = nullptr, bool useCachedData = false,
                              bool preventDuplicateSends = false) = 0;
    // Takes no price or payment key, and unlike callStoreBuy both flags default to true.
    virtual void callStoreGetFree(bool batch, Text keyAndQuantityList, Text transactionType, Text transactionComment,
                                  calls::CallBack callback = nullptr, bool useCachedData = true,
                                  bool preventDuplicateSends = true) = 0;
    // Despite its name it returns no call object; it requests one unit by key.
    virtual void callPurchasableUnitGetNetworkCall(bool batch, Text key, calls::CallBack callback = nullptr,
                                                   bool useCachedData = true, bool preventDuplicateSends = true) = 0;
    // Always executed (never batched, never cached).
    virtual void callPurchaseItem(const std::string& key, const std::string& saleKey = {}, calls::CallBack callback = nullptr,
                                  int32_t quantity = 1, const std::string& transactionType = {},
                                  const std::string& transactionComment = {}, int32_t quantityMin = 1, int32_t quantityMax = 1,
                                  const std::string& pricepointId = {}, const std::string& userLocale = {}) = 0;
};

}  // namespace core::networking::clusters
