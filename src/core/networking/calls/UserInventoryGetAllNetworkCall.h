#pragma once
#include "core/networking/calls/AbstractPlatformNetworkCall.h"

namespace core::networking::calls {

// Reads a user's inventory ("User/Inventory/GetAll", GET); the answer is
// signed over each item's "Key", "PrivatePayload" and "Quantity".
class UserInventoryGetAllNetworkCall : public AbstractPlatformNetworkCall {
public:
    UserInventoryGetAllNetworkCall(Text userId, bool includeEmpty, CallBack callback = nullptr, bool useCachedData = true,
                                   bool preventDuplicateSends = true);
    std::string requestMethod() const override { return "GET"; }
    // Adds "authorizationKey".
    void setServiceParams(std::shared_ptr<ServiceParams> params) override;

    static platform::data::List inventoryFields(const platform::data::Value& result) {
        return listFields(result, {"Key", "PrivatePayload", "Quantity"});
    }

protected:
    platform::data::List signatureKeys(const platform::data::Value& result) const override { return inventoryFields(result); }
};

}  // namespace core::networking::calls
