#pragma once
#include <vector>

#include "core/networking/calls/AbstractPlatformNetworkCall.h"

namespace core::networking::calls {

// Reads purchasable units by key ("PurchasableUnit/GetList"); the keys go
// out joined with "," (none: the empty text).
class PurchasableUnitGetListNetworkCall : public AbstractPlatformNetworkCall {
public:
    explicit PurchasableUnitGetListNetworkCall(const std::optional<std::vector<std::string>>& keys, CallBack callback = nullptr,
                                               bool useCachedData = true, bool preventDuplicateSends = true);
};

}  // namespace core::networking::calls
