/*
 * Builds the request for free store items: three values are sent, and one of them is also listed
 * for the signature.
 */
#include "core/networking/calls/StoreGetFreeNetworkCall.h"

#include "core/networking/NetworkCallTypes.h"

namespace core::networking::calls {

using platform::data::Value;

StoreGetFreeNetworkCall::StoreGetFreeNetworkCall(Text keyAndQuantityList, Text transactionType, Text transactionComment, CallBack callback, bool useCachedData, bool preventDuplicateSends)
    : AbstractSignedTransactionNetworkCall(NetworkCallTypes::STORE_GET_FREE,
                                           {{"keyAndQuantityList", text(keyAndQuantityList)}, {"transactionType", text(transactionType)}, {"transactionComment", text(transactionComment)}},
                                           std::move(callback), useCachedData, preventDuplicateSends) {
    // Only the item list is entered here; the transaction type and comment travel as parameters
    // alone.
    _signParams = {text(keyAndQuantityList)};
}

}  // namespace core::networking::calls
