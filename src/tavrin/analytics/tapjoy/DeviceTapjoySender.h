#pragma once
#include <memory>

#include "tavrin/analytics/AnalyticConfiguration.h"
#include "tavrin/analytics/tapjoy/ITapjoySender.h"

namespace platform::native {
class Standins;
class Tapjoy;
}  // namespace platform::native

namespace tavrin::analytics::tapjoy {

// Tapjoy through its device extension, started with the SDK key and its
// options: a purchase is a purchase call and a "purchase" event (a purchase
// that did not succeed is the event only), anything else an event call.
class DeviceTapjoySender : public ITapjoySender {
public:
    static constexpr const char* PROVIDER = "tapjoy";
    static constexpr const char* CAMPAIGN = "mainCampaign";

    explicit DeviceTapjoySender(std::shared_ptr<const AnalyticConfiguration> configuration,
                                platform::native::Standins* hub = nullptr);
    ~DeviceTapjoySender() override;

    platform::native::Tapjoy* extension() const { return _extension.get(); }

protected:
    const char* recordKey() const override { return "tjEvent"; }
    std::string logName() const override { return "--- Tapjoy sender"; }
    void forward(const std::string& recordText, const sdk::EventMessage& message, const Callback& callback) override;

private:
    std::shared_ptr<const AnalyticConfiguration> _conf;
    std::unique_ptr<platform::native::Tapjoy> _extension;
};

}  // namespace tavrin::analytics::tapjoy
