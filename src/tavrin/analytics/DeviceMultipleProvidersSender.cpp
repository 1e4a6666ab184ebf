/*
 * Adds the Tapjoy and Google Analytics mobile senders to those the base constructor has already
 * made. A provider whose flag is off keeps a null sender, which the base class skips on delivery.
 */
#include "tavrin/analytics/DeviceMultipleProvidersSender.h"

#include "core/common/logger/Logger.h"
#include "tavrin/analytics/gamobile/DeviceGAMobileSender.h"
#include "tavrin/analytics/tapjoy/DeviceTapjoySender.h"

namespace tavrin::analytics {

using core::common::logger::Logger;

DeviceMultipleProvidersSender::DeviceMultipleProvidersSender(std::shared_ptr<const AnalyticConfiguration> configuration,
                                                             std::string defaultServerUrl, platform::native::Standins* hub)
    : AbstractMultipleProvidersSender(std::move(configuration), std::move(defaultServerUrl)) {
    // Reads _conf, which the base constructor has filled and checked, because the configuration
    // parameter was moved from above.
    if (_conf->useTapjoy()) {
        _tjSender = std::make_shared<tapjoy::DeviceTapjoySender>(_conf, hub);
        Logger::log("--- Tapjoy Sender created ---");
    }
    if (_conf->useGoogleAnalyticMobile()) {
        _gamSender = std::make_shared<gamobile::DeviceGAMobileSender>(_conf, hub);
        Logger::log("--- GAM Sender created ---");
    } else {
        Logger::log("--- GAM Sender not created ---");
    }
}

}  // namespace tavrin::analytics
