#pragma once
#include "core/networking/calls/AbstractPlatformNetworkCall.h"

namespace core::networking::calls {

// Signs the platform user in ("User/Authenticate"). Its values enter the
// parameters at the hand-over but are part of its cache identity from the start.
class UserAuthenticateNetworkCall : public AbstractPlatformNetworkCall {
public:
    UserAuthenticateNetworkCall(Text ip = std::nullopt, Text location = std::nullopt, Text rs = std::nullopt,
                                CallBack callback = nullptr, bool useCachedData = true, bool preventDuplicateSends = true);
    // Adds "saldorKey", "externalUserAuthToken", "authorizationKey", "IP",
    // "location", "rs" and "forceCreate" (true).
    void setServiceParams(std::shared_ptr<ServiceParams> params) override;
    platform::data::List identityValues() const override;

private:
    Text _ip, _location, _rs;
};

}  // namespace core::networking::calls
