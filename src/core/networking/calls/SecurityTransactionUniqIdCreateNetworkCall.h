#pragma once
#include <optional>

#include "core/networking/NetworkCallTypes.h"
#include "core/networking/calls/AbstractPlatformNetworkCall.h"

namespace core::networking::calls {

// Creates a transaction id (its Result, a number) for the user's session.
class SecurityTransactionUniqIdCreateNetworkCall : public AbstractPlatformNetworkCall {
public:
    explicit SecurityTransactionUniqIdCreateNetworkCall(const std::optional<std::string>& settings, CallBack callback = nullptr,
                                                        bool useCachedData = true, bool preventDuplicateSends = true);
    // Adds "userSessionKey" (the "userAuthToken" setting; left out when absent).
    void setServiceParams(std::shared_ptr<ServiceParams> params) override;
};

}  // namespace core::networking::calls
