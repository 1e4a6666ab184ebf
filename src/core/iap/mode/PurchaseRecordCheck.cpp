/*
 * Checks one purchase record in stages: the shape of its fields, then the signature, then the
 * contents of the signed text. The first failed stage ends the run with its reason, so each later
 * stage can rely on the earlier ones.
 */
#include "core/iap/mode/PurchaseRecordCheck.h"

#include "platform/crypto/Base64.h"

namespace core::iap::mode {
using platform::data::Value;

std::optional<std::string> PurchaseRecordCheck::rejectReason(const Value& record,
                                                             const platform::crypto::RsaSha1Verifier& key) {
    if (!record.isMap()) return "not a purchase record";
    const Value& product = record["productId"];
    const Value& token = record["purchaseToken"];
    if (!product.isString() || product.str().empty()) return "no product id";
    if (!token.isString() || token.str().empty()) return "no purchase token";
    const Value& data = record["purchaseData"];
    const Value& signature = record["signature"];
    if (!signature.isString() || signature.str().empty()) return "unsigned";
    if (!data.isString()) return "no signed data";
    if (!key.hasKey()) return "no billing key to check the signature with";
    const auto bytes = platform::crypto::Base64::decode(signature.str());
    if (!bytes) return "the signature is not Base64";
    if (!key.verify(data.str(), *bytes)) return "bad signature";
    // Parsed only after the signature held, and from the very string that was verified.
    const Value signedData = Value::parse(data.str());
    if (!signedData.isMap()) return "the signed data is no JSON object";
    // The outer productId and purchaseToken are not covered by the signature. Without these two
    // comparisons a validly signed text could be paired with another product id or token.
    if (!signedData["productId"].isString() || signedData["productId"].str() != product.str())
        return "signed for another product";
    if (!signedData["purchaseToken"].isString() || signedData["purchaseToken"].str() != token.str())
        return "signed for another purchase token";
    return std::nullopt;
}

}  // namespace core::iap::mode
