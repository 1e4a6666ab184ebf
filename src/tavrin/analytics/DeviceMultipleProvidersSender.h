#pragma once
#include "tavrin/analytics/AbstractMultipleProvidersSender.h"

namespace platform::native {
class Standins;
}

namespace tavrin::analytics {

// The multi-provider sender with the device's Tapjoy and Google Analytics
// mobile senders.
class DeviceMultipleProvidersSender : public AbstractMultipleProvidersSender {
public:
    DeviceMultipleProvidersSender(std::shared_ptr<const AnalyticConfiguration> configuration, std::string defaultServerUrl,
                                  platform::native::Standins* hub = nullptr);
};

}  // namespace tavrin::analytics
