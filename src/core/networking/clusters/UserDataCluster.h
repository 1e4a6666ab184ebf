/*
 * Implements the user data interface; sending and the service reference come from the private
 * base.
 */
#pragma once
#include "core/networking/clusters/CallsCluster.h"
#include "core/networking/clusters/IUserDataCluster.h"

namespace core::networking::clusters {

class UserDataCluster : public IUserDataCluster, private CallsCluster {
public:
    using CallsCluster::CallsCluster;
    void callUserSaldorDataGetList(bool batch, Text keys, Text logins, calls::CallBack callback, bool useCachedData,
                                   bool preventDuplicateSends) override;
    // An expiry of none is a valid argument, distinct from 0, which is the epoch itself. The
    // service must outlive this object.
    void callUserSaldorDataSave(bool batch, Text key, Text value, std::optional<int64_t> expirationDate,
                                Text referralUserLogin, Text access, calls::CallBack callback, bool useCachedData,
                                bool preventDuplicateSends) override;
};

}  // namespace core::networking::clusters
