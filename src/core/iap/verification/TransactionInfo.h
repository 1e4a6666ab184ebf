#pragma once
#include "core/iap/verification/BaseTransactionInfo.h"

namespace core::iap::verification {

// The purchase record sent for verification. userId and receipt are never set
// nor sent.
class TransactionInfo : public BaseTransactionInfo {
public:
    std::optional<std::string> userPlatformAuthToken;
    std::optional<std::string> currencyKey;
    std::optional<std::string> price;
    std::optional<std::string> transactionComment;
    // The store product id.
    std::optional<std::string> iapId;
    std::optional<std::string> userId;
    std::optional<std::string> purchaseToken;
    std::optional<std::string> receipt;
};

}  // namespace core::iap::verification
