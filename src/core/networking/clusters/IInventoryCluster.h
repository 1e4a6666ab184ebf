/*
 * Declares the inventory requests: two that read for a user id and one that saves a list. The Text
 * alias comes from the included IStoreCluster.h.
 */
#pragma once
#include "core/networking/clusters/IStoreCluster.h"

namespace core::networking::clusters {

class IInventoryCluster : public ICallsCluster {
public:
    // The batch flag has no default, so each caller must choose between queueing and executing.
    virtual void callUserInventoryGetAll(bool batch, Text userId, bool includeEmpty, calls::CallBack callback = nullptr,
                                         bool useCachedData = true, bool preventDuplicateSends = true) = 0;
    // The items come as one text, not a container. To set either flag, the callback must be passed
    // too.
    virtual void callUserInventorySaveList(bool batch, Text keyAndQuantityList, Text transactionType, Text transactionComment,
                                           calls::CallBack callback = nullptr, bool useCachedData = true,
                                           bool preventDuplicateSends = true) = 0;
    // No user id: the logged-in user.
    virtual void callUserInventoryGetCategory(bool batch, Text userId, Text categoryKey, bool recursive = true,
                                              calls::CallBack callback = nullptr, bool useCachedData = true,
                                              bool preventDuplicateSends = true) = 0;
};

}  // namespace core::networking::clusters
