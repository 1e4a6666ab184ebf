#pragma once
#include "core/networking/calls/AbstractPlatformNetworkCall.h"

namespace core::networking::calls {

// Saves a profile record ("User/Details/Save"), signed over its twelve values and ts.
class UserDetailsSaveNetworkCall : public AbstractPlatformNetworkCall {
public:
    UserDetailsSaveNetworkCall(Text username, Text fullName, Text firstName, Text lastName, Text gender, Text birthday,
                               Text email, int32_t subscriptionFlag, Text city, Text state, Text country, Text localeKey,
                               CallBack callback = nullptr, bool useCachedData = true, bool preventDuplicateSends = true);
    // Adds "ts", "sign" and "userAuthToken".
    void setServiceParams(std::shared_ptr<ServiceParams> params) override;
};

}  // namespace core::networking::calls
