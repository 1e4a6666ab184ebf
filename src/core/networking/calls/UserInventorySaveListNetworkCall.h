#pragma once
#include "core/networking/calls/AbstractSignedTransactionNetworkCall.h"

namespace core::networking::calls {

// Sets quantities of the user's inventory ("User/Inventory/SaveList").
// A signed transaction call.
class UserInventorySaveListNetworkCall : public AbstractSignedTransactionNetworkCall {
public:
    UserInventorySaveListNetworkCall(Text keyAndQuantityList, Text transactionType, Text transactionComment, CallBack callback = nullptr, bool useCachedData = true, bool preventDuplicateSends = true);
};

}  // namespace core::networking::calls
