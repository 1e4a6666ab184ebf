#pragma once
#include "tavrin/analytics/EventConverterBase.h"

namespace tavrin::analytics::gamobile {

// Google Analytics mobile: a GAMEvent text under "gamEvent"; purchases set
// "isPurchase", page views "isPageView".
class GAMEventConverter : public EventConverterBase {
public:
    static constexpr const char* PROVIDER_ID = "GoogleAnalyticMobile";
    static constexpr const char* KEY = "gamEvent";

protected:
    Record make(const Facts& facts) const override;
    const char* payloadKey() const override { return KEY; }
    const char* providerId() const override { return PROVIDER_ID; }
    bool flagsPurchases() const override { return true; }
    bool flagsPageViews() const override { return true; }
    void logWritten(const Record& record) const override;
    void logPurchase() const override;
};

}  // namespace tavrin::analytics::gamobile
