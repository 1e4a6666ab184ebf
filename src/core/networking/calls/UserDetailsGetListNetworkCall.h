#pragma once
#include "core/networking/calls/AbstractPlatformNetworkCall.h"

namespace core::networking::calls {

// Reads profile records ("User/Details/GetList") for a list of logins.
class UserDetailsGetListNetworkCall : public AbstractPlatformNetworkCall {
public:
    explicit UserDetailsGetListNetworkCall(Text logins, CallBack callback = nullptr, bool useCachedData = true,
                                           bool preventDuplicateSends = true);
    // Adds "authorizationKey".
    void setServiceParams(std::shared_ptr<ServiceParams> params) override;
};

}  // namespace core::networking::calls
