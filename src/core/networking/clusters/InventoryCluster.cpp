/*
 * Builds the inventory calls and passes each to the inherited send with the caller's batch flag.
 * Shared ownership lets a call outlive the method that made it for as long as the service holds
 * it.
 */
#include "core/networking/clusters/InventoryCluster.h"

#include "core/networking/calls/UserInventoryGetAllNetworkCall.h"
#include "core/networking/calls/UserInventoryGetCategoryNetworkCall.h"
#include "core/networking/calls/UserInventorySaveListNetworkCall.h"

namespace core::networking::clusters {

using namespace calls;

void InventoryCluster::callUserInventoryGetAll(bool batch, Text userId, bool includeEmpty, CallBack callback,
                                               bool useCachedData, bool preventDuplicateSends) {
    // A userId of none is passed on as it is; no user is filled in at this level.
    send(batch, std::make_shared<UserInventoryGetAllNetworkCall>(userId, includeEmpty, callback, useCachedData,
                                                                 preventDuplicateSends));
}

void InventoryCluster::callUserInventorySaveList(bool batch, Text keyAndQuantityList, Text transactionType,
                                                 Text transactionComment, CallBack callback, bool useCachedData,
                                                 bool preventDuplicateSends) {
    // The list text is neither parsed nor checked before it goes into the call.
    send(batch, std::make_shared<UserInventorySaveListNetworkCall>(keyAndQuantityList, transactionType, transactionComment,
                                                                   callback, useCachedData, preventDuplicateSends));
}

void InventoryCluster::callUserInventoryGetCategory(bool batch, Text userId, Text categoryKey, bool recursive,
                                                    CallBack callback, bool useCachedData, bool preventDuplicateSends) {
    // recursive arrives here already resolved: the default of true is applied at the caller,
    // through the interface.
    send(batch, std::make_shared<UserInventoryGetCategoryNetworkCall>(userId, categoryKey, recursive, callback, useCachedData,
                                                                      preventDuplicateSends));
}

}  // namespace core::networking::clusters
