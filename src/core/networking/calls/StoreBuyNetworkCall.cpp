/*
 * Builds a store purchase from six values that go out as parameters, four of which are also listed
 * for the signature.
 */
#include "core/networking/calls/StoreBuyNetworkCall.h"

#include "core/networking/NetworkCallTypes.h"

namespace core::networking::calls {

using platform::data::Value;

StoreBuyNetworkCall::StoreBuyNetworkCall(Text keyQuantitySaleKeyList, Text paymentKey, int32_t totalPrice, Text transactionType, Text transactionComment, Text discountTypeKeyList, CallBack callback, bool useCachedData, bool preventDuplicateSends)
    : AbstractSignedTransactionNetworkCall(NetworkCallTypes::STORE_BUY,
                                           {{"keyQuantitySaleKeyList", text(keyQuantitySaleKeyList)}, {"paymentKey", text(paymentKey)}, {"totalPrice", Value(totalPrice)}, {"transactionType", text(transactionType)}, {"transactionComment", text(transactionComment)}, {"discountTypeKeyList", text(discountTypeKeyList)}},
                                           std::move(callback), useCachedData, preventDuplicateSends) {
    // The transaction type and comment are not in this list. The price is a number among the
    // parameters but text here, so 250 is listed as "250".
    _signParams = {text(keyQuantitySaleKeyList), text(paymentKey), Value(std::to_string(totalPrice)), text(discountTypeKeyList)};
}

}  // namespace core::networking::calls
