#pragma once
#include <optional>
#include <string>

#include "platform/crypto/RsaSha1Verifier.h"
#include "platform/data/Value.h"

namespace core::iap::mode {

// Whether a purchase record of the store may be trusted: its signature (Base64,
// RSA-SHA1 over the text purchaseData) is valid under the billing key, and the
// signed data names the record's own product and purchase token. The answer
// is why it may not (a text for the log, never the token or signature), or
// nothing when it may.
class PurchaseRecordCheck {
public:
    static std::optional<std::string> rejectReason(const platform::data::Value& record,
                                                   const platform::crypto::RsaSha1Verifier& key);
};

}  // namespace core::iap::mode
