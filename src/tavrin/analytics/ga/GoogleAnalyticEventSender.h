#pragma once
#include <memory>

#include "tavrin/analytics/AnalyticConfiguration.h"
#include "tavrin/analytics/ProviderSender.h"
#include "tavrin/analytics/ga/GAQovTracker.h"

namespace tavrin::analytics::ga {

// Google Analytics web: each record under "gaEvent" whose importance is below
// the configured minimum becomes an event hit of the tracker.
class GoogleAnalyticEventSender : public ProviderSender {
public:
    static constexpr const char* PROVIDER = "gaWeb";

    explicit GoogleAnalyticEventSender(std::shared_ptr<const AnalyticConfiguration> configuration);
    GAQovTracker& tracker() { return *_tracker; }

protected:
    const char* recordKey() const override { return "gaEvent"; }
    std::string logName() const override { return "--- GA sender"; }
    void forward(const std::string& recordText, const sdk::EventMessage& message, const Callback& callback) override;

private:
    std::shared_ptr<const AnalyticConfiguration> _conf;
    std::unique_ptr<GAQovTracker> _tracker;
};

}  // namespace tavrin::analytics::ga
