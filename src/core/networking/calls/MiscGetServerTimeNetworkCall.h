#pragma once
#include "core/networking/NetworkCallTypes.h"
#include "core/networking/calls/AbstractPlatformNetworkCall.h"

namespace core::networking::calls {

// The server-time probe: its Result is a text whose first run of digits is
// the server's clock in milliseconds.
class MiscGetServerTimeNetworkCall : public AbstractPlatformNetworkCall {
public:
    explicit MiscGetServerTimeNetworkCall(CallBack callback = nullptr, bool useCachedData = true,
                                          bool preventDuplicateSends = true)
        : AbstractPlatformNetworkCall(NetworkCallTypes::GET_SERVER_TIME_MS, {}, std::move(callback), useCachedData,
                                      preventDuplicateSends) {}
    std::string requestMethod() const override { return "GET"; }
};

}  // namespace core::networking::calls
