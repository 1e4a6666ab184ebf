/*
 * Carries the outcome of one verification along with the transaction it concerns, held by shared
 * pointer; the flags start false, so a request without an answer does not read as verified.
 */
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "core/iap/verification/TransactionInfo.h"

namespace core::iap::verification {

class TransactionVerificationResult {
public:
    explicit TransactionVerificationResult(std::shared_ptr<TransactionInfo> info = nullptr) : transactionInfo(std::move(info)) {}
    std::shared_ptr<TransactionInfo> transactionInfo;
    bool isVerificationSuccess = false;
    bool isInventoryUpdated = false;
    bool isPaymentAlreadyExists = false;
    std::optional<std::string> message;
};

}  // namespace core::iap::verification
