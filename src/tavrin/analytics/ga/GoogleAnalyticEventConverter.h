#pragma once
#include "tavrin/analytics/EventConverterBase.h"

namespace tavrin::analytics::ga {

// Google Analytics web: a GAEvent text under "gaEvent"; it sets no flag.
class GoogleAnalyticEventConverter : public EventConverterBase {
public:
    static constexpr const char* PROVIDER_ID = "GoogleAnalytic";
    static constexpr const char* KEY = "gaEvent";

protected:
    Record make(const Facts& facts) const override;
    const char* payloadKey() const override { return KEY; }
    const char* providerId() const override { return PROVIDER_ID; }
};

}  // namespace tavrin::analytics::ga
