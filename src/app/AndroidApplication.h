#pragma once
#include "core/app/Application.h"

namespace app {

class AndroidApplicationConfigurator;

// The application of the device build: it writes the analytics configuration
// (own telemetry and mobile analytics) into the module parameters before the
// modules start.
class AndroidApplication : public core::app::Application {
public:
    explicit AndroidApplication(const AndroidApplicationConfigurator& config) : _config(config) {}

protected:
    void setAnalyticsParams(platform::data::Dict& params) override;

private:
    const AndroidApplicationConfigurator& _config;
};

}  // namespace app
