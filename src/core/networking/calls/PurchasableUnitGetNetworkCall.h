/*
 * Wraps the key of one unit as the parameter of a GET read and leaves the rest of the call's life
 * to the base class.
 */
#pragma once
#include "core/networking/NetworkCallTypes.h"
#include "core/networking/calls/AbstractPlatformNetworkCall.h"

namespace core::networking::calls {

// Reads one purchasable unit ("PurchasableUnit/Get", GET).
class PurchasableUnitGetNetworkCall : public AbstractPlatformNetworkCall {
public:
    // "key" is fixed at construction; no setServiceParams override here adds to it later.
    explicit PurchasableUnitGetNetworkCall(Text key, CallBack callback = nullptr, bool useCachedData = true,
                                           bool preventDuplicateSends = true)
        : AbstractPlatformNetworkCall(NetworkCallTypes::GET_PURCHASABLE_UNIT_BY_KEY, {{"key", text(key)}}, std::move(callback),
                                      useCachedData, preventDuplicateSends) {}
    std::string requestMethod() const override { return "GET"; }
};

}  // namespace core::networking::calls
