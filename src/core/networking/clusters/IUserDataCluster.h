/*
 * Declares the requests that read and save user data values, with the save taking an optional
 * expiry.
 */
#pragma once
#include "core/networking/clusters/IStoreCluster.h"

namespace core::networking::clusters {

class IUserDataCluster : public ICallsCluster {
public:
    // Both keys and logins are single texts and either may be none; they are adjacent and of one
    // type, so a swap would still compile.
    virtual void callUserSaldorDataGetList(bool batch, Text keys, Text logins, calls::CallBack callback = nullptr,
                                           bool useCachedData = true, bool preventDuplicateSends = true) = 0;
    // The expiry in milliseconds since the Unix epoch, or none.
    virtual void callUserSaldorDataSave(bool batch, Text key, Text value, std::optional<int64_t> expirationDate,
                                        Text referralUserLogin, Text access, calls::CallBack callback = nullptr,
                                        bool useCachedData = true, bool preventDuplicateSends = true) = 0;
};

}  // namespace core::networking::clusters
