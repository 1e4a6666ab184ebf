#pragma once
#include <memory>

#include "tavrin/analytics/AnalyticConfiguration.h"
#include "tavrin/analytics/sdk/impl/DeviceTrackingFactory.h"

namespace tavrin::factories {

// The analytics manager's factory: the device parts, with the multi-provider
// sender (own telemetry and each enabled provider) as the event sender.
class TrackingFactory : public analytics::sdk::impl::DeviceTrackingFactory {
public:
    TrackingFactory(std::shared_ptr<const analytics::AnalyticConfiguration> configuration,
                    std::shared_ptr<const analytics::sdk::SessionInfo> sessionInfo);

    std::shared_ptr<analytics::sdk::api::IEventSender> createEventSender() override;

private:
    std::shared_ptr<const analytics::AnalyticConfiguration> _conf;
};

}  // namespace tavrin::factories
