/*
 * Implements the inventory interface on top of the privately inherited CallsCluster, whose
 * constructor takes the service all calls go to.
 */
#pragma once
#include "core/networking/clusters/CallsCluster.h"
#include "core/networking/clusters/IInventoryCluster.h"

namespace core::networking::clusters {

class InventoryCluster : public IInventoryCluster, private CallsCluster {
public:
    using CallsCluster::CallsCluster;
    void callUserInventoryGetAll(bool batch, Text userId, bool includeEmpty, calls::CallBack callback, bool useCachedData,
                                 bool preventDuplicateSends) override;
    void callUserInventorySaveList(bool batch, Text keyAndQuantityList, Text transactionType, Text transactionComment,
                                   calls::CallBack callback, bool useCachedData, bool preventDuplicateSends) override;
    // Called through this class type, every argument must be written out, recursive included,
    // because an override does not inherit the interface's default values.
    void callUserInventoryGetCategory(bool batch, Text userId, Text categoryKey, bool recursive, calls::CallBack callback,
                                      bool useCachedData, bool preventDuplicateSends) override;
};

}  // namespace core::networking::clusters
