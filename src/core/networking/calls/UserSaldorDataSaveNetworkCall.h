#pragma once
#include "core/networking/calls/AbstractPlatformNetworkCall.h"

namespace core::networking::calls {

// Saves one value of the user's platform data ("User/SaldorData/Save"),
// signed over key, value and ts. The expiry is milliseconds since the Unix
// epoch, or none (sent as null).
class UserSaldorDataSaveNetworkCall : public AbstractPlatformNetworkCall {
public:
    UserSaldorDataSaveNetworkCall(Text key, Text value, std::optional<int64_t> expirationDate, Text referralUserLogin,
                                  Text access, CallBack callback = nullptr, bool useCachedData = true,
                                  bool preventDuplicateSends = true);
    // Adds "authorizationKey", "userAuthToken", "ts" and "sign".
    void setServiceParams(std::shared_ptr<ServiceParams> params) override;
};

}  // namespace core::networking::calls
