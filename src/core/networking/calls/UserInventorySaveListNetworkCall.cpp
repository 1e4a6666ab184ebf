/*
 * Builds the request that stores inventory quantities, sending the list with its transaction type
 * and comment and entering the list for the signature.
 */
#include "core/networking/calls/UserInventorySaveListNetworkCall.h"

#include "core/networking/NetworkCallTypes.h"

namespace core::networking::calls {

using platform::data::Value;

UserInventorySaveListNetworkCall::UserInventorySaveListNetworkCall(Text keyAndQuantityList, Text transactionType, Text transactionComment, CallBack callback, bool useCachedData, bool preventDuplicateSends)
    : AbstractSignedTransactionNetworkCall(NetworkCallTypes::SAVE_INVENTORY_BY_LIST,
                                           {{"keyAndQuantityList", text(keyAndQuantityList)}, {"transactionType", text(transactionType)}, {"transactionComment", text(transactionComment)}},
                                           std::move(callback), useCachedData, preventDuplicateSends) {
    // The same text as the "keyAndQuantityList" parameter; the two must stay equal for the
    // signature to cover what is sent.
    _signParams = {text(keyAndQuantityList)};
}

}  // namespace core::networking::calls
