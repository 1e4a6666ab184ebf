#pragma once
#include <memory>
#include <string>

#include "tavrin/analytics/AnalyticConfiguration.h"
#include "tavrin/analytics/ProviderSender.h"

namespace platform::native {
class GoogleAnalyticsMobile;
class Standins;
}  // namespace platform::native

namespace tavrin::analytics::gamobile {

// Google Analytics for mobile apps through its device extension: a page view
// is a screen view, a purchase an item and a transaction hit (one pack:
// quantity 1, revenue the price; a purchase that did not succeed is an event
// hit only), anything else an event hit. Without the extension it does nothing.
class DeviceGAMobileSender : public ProviderSender {
public:
    static constexpr const char* PROVIDER = "gaMobile";

    // `hub`: the stand-ins (null: the current ones).
    explicit DeviceGAMobileSender(std::shared_ptr<const AnalyticConfiguration> configuration,
                                  platform::native::Standins* hub = nullptr);
    ~DeviceGAMobileSender() override;

    platform::native::GoogleAnalyticsMobile* extension() const { return _extension.get(); }

protected:
    const char* recordKey() const override { return "gamEvent"; }
    std::string logName() const override { return "--- GA Mobile sender"; }
    void forward(const std::string& recordText, const sdk::EventMessage& message, const Callback& callback) override;

private:
    std::shared_ptr<const AnalyticConfiguration> _conf;
    std::string _trackingId;
    std::unique_ptr<platform::native::GoogleAnalyticsMobile> _extension;
};

}  // namespace tavrin::analytics::gamobile
