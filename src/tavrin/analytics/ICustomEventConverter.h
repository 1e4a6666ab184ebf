#pragma once
#include <memory>
#include <string>

#include "platform/data/Value.h"
#include "tavrin/analytics/CustomEventConversion.h"

namespace tavrin::analytics {

// The optional hook that maps a custom event for a provider; null: no conversion.
class ICustomEventConverter {
public:
    virtual ~ICustomEventConverter() = default;
    virtual std::shared_ptr<CustomEventConversion> convertCustomEvent(const std::string& eventName,
                                                                      const std::string& category,
                                                                      const platform::data::Value& payload,
                                                                      const std::string& providerId) = 0;
};

}  // namespace tavrin::analytics
