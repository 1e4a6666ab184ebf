#pragma once
#include "core/networking/calls/AbstractSignedTransactionNetworkCall.h"

namespace core::networking::calls {

// Buys items from the platform's store ("Store/Buy").
// A signed transaction call.
class StoreBuyNetworkCall : public AbstractSignedTransactionNetworkCall {
public:
    StoreBuyNetworkCall(Text keyQuantitySaleKeyList, Text paymentKey, int32_t totalPrice, Text transactionType, Text transactionComment, Text discountTypeKeyList = std::nullopt, CallBack callback = nullptr, bool useCachedData = true, bool preventDuplicateSends = true);
};

}  // namespace core::networking::calls
