/*
 * Fits Tapjoy into EventConverterBase by overriding its hooks.
 */
#pragma once
#include "tavrin/analytics/EventConverterBase.h"

namespace tavrin::analytics::tapjoy {

// Tapjoy: a TapjoyEvent text under "tjEvent"; purchases set "isPurchase".
class TapjoyEventConverter : public EventConverterBase {
public:
    static constexpr const char* PROVIDER_ID = "Tapjoy";
    // Must equal DeviceTapjoySender::recordKey(), which names the same payload entry.
    static constexpr const char* KEY = "tjEvent";

protected:
    Record make(const Facts& facts) const override;
    const char* payloadKey() const override { return KEY; }
    const char* providerId() const override { return PROVIDER_ID; }
    // The sender recognizes a purchase by the "isPurchase" payload flag, not by the record's
    // category.
    bool flagsPurchases() const override { return true; }
    void logWritten(const Record& record) const override;
    void logPurchase() const override;
};

}  // namespace tavrin::analytics::tapjoy
