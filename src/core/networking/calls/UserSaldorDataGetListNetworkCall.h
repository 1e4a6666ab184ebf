#pragma once
#include "core/networking/calls/AbstractPlatformNetworkCall.h"

namespace core::networking::calls {

// Reads values of the user's platform data ("User/SaldorData/GetList"); the
// answer is signed over each item's "Key" and "Value".
class UserSaldorDataGetListNetworkCall : public AbstractPlatformNetworkCall {
public:
    UserSaldorDataGetListNetworkCall(Text keys, Text logins, CallBack callback = nullptr, bool useCachedData = true,
                                     bool preventDuplicateSends = true);
    // Adds "authorizationKey".
    void setServiceParams(std::shared_ptr<ServiceParams> params) override;

protected:
    platform::data::List signatureKeys(const platform::data::Value& result) const override {
        return listFields(result, {"Key", "Value"});
    }
};

}  // namespace core::networking::calls
