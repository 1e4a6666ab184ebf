#pragma once
#include "core/networking/calls/AbstractSignedTransactionNetworkCall.h"

namespace core::networking::calls {

// Takes free items from the platform's store ("Store/GetFree").
// A signed transaction call.
class StoreGetFreeNetworkCall : public AbstractSignedTransactionNetworkCall {
public:
    StoreGetFreeNetworkCall(Text keyAndQuantityList, Text transactionType, Text transactionComment, CallBack callback = nullptr, bool useCachedData = true, bool preventDuplicateSends = true);
};

}  // namespace core::networking::calls
