/*
 * Builds the calls that read and save user data and passes them to the inherited send with the
 * caller's batch flag.
 */
#include "core/networking/clusters/UserDataCluster.h"

#include "core/networking/calls/UserSaldorDataGetListNetworkCall.h"
#include "core/networking/calls/UserSaldorDataSaveNetworkCall.h"

namespace core::networking::clusters {

using namespace calls;

void UserDataCluster::callUserSaldorDataGetList(bool batch, Text keys, Text logins, CallBack callback, bool useCachedData,
                                                bool preventDuplicateSends) {
    // keys precedes logins in the constructor too; both are Text, so the order alone tells them
    // apart.
    send(batch, std::make_shared<UserSaldorDataGetListNetworkCall>(keys, logins, callback, useCachedData, preventDuplicateSends));
}

void UserDataCluster::callUserSaldorDataSave(bool batch, Text key, Text value, std::optional<int64_t> expirationDate,
                                             Text referralUserLogin, Text access, CallBack callback, bool useCachedData,
                                             bool preventDuplicateSends) {
    // The new call is not signed yet: signing happens in its setServiceParams, once the service
    // parameters are there.
    send(batch, std::make_shared<UserSaldorDataSaveNetworkCall>(key, value, expirationDate, referralUserLogin, access, callback,
                                                                useCachedData, preventDuplicateSends));
}

}  // namespace core::networking::clusters
