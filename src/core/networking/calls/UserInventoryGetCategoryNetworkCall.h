#pragma once
#include "core/networking/calls/AbstractPlatformNetworkCall.h"

namespace core::networking::calls {

// Reads one category of a user's inventory ("User/Inventory/GetCategory",
// GET); without a user id the service's "login" is asked for. The answer is
// checked as that of UserInventoryGetAllNetworkCall.
class UserInventoryGetCategoryNetworkCall : public AbstractPlatformNetworkCall {
public:
    UserInventoryGetCategoryNetworkCall(Text userId, Text categoryKey, bool recursive = true, CallBack callback = nullptr,
                                        bool useCachedData = true, bool preventDuplicateSends = true);
    std::string requestMethod() const override { return "GET"; }
    // A missing "userId" becomes the "login" setting (left out without one),
    // keeping its first place; then "authorizationKey".
    void setServiceParams(std::shared_ptr<ServiceParams> params) override;

protected:
    platform::data::List signatureKeys(const platform::data::Value& result) const override;
};

}  // namespace core::networking::calls
