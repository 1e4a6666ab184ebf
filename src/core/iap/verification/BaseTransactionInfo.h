/*
 * Holds optional text fields common to transaction records, where an unset field stays distinct
 * from an empty one.
 */
#pragma once
#include <optional>
#include <string>

namespace core::iap::verification {

class BaseTransactionInfo {
public:
    virtual ~BaseTransactionInfo() = default;
    // The platform tenant key.
    std::optional<std::string> saldorKey;
    std::optional<std::string> transactionType;
    std::optional<std::string> appPackageName;
};

}  // namespace core::iap::verification
