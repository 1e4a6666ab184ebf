#pragma once
#include "core/networking/calls/AbstractPlatformNetworkCall.h"

namespace core::networking::calls {

// Reads the purchasable units of a category ("PurchasableUnit/GetListByCategoryKey", GET).
class PurchasableUnitGetListByCategoryKeyNetworkCall : public AbstractPlatformNetworkCall {
public:
    PurchasableUnitGetListByCategoryKeyNetworkCall(Text categoryKey, bool recursive, Text isFreeFilter,
                                                   CallBack callback = nullptr, bool useCachedData = true,
                                                   bool preventDuplicateSends = true);
    std::string requestMethod() const override { return "GET"; }
    // Adds "externalGameId" (the "gameKey" setting).
    void setServiceParams(std::shared_ptr<ServiceParams> params) override;
};

}  // namespace core::networking::calls
