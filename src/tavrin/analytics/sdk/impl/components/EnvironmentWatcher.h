#pragma once
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "tavrin/analytics/sdk/api/IComponent.h"
#include "tavrin/analytics/sdk/api/IEnvironment.h"
#include "tavrin/analytics/sdk/api/ITimer.h"

namespace tavrin::analytics::sdk::impl::components {

// Sends "EnvironmentChanged" with all five watched facts when it starts, and
// after that, every period, with only the facts that changed.
class EnvironmentWatcher : public api::IComponent {
public:
    static constexpr const char* EVENT_NAME = "EnvironmentChanged";
    static constexpr std::array<const char*, 5> WATCHED = {"windowState", "inputState", "screenResolution",
                                                           "screenOrientation", "locale"};

    EnvironmentWatcher(std::shared_ptr<api::IEnvironment> environment, std::unique_ptr<api::ITimer> timer,
                       const utils::TimeSpan& period);
    void initialize(TrackingManager& trackingManager) override;
    void check();

    // The property's current text; "" for none and for a name the environment
    // does not offer.
    std::string read(std::string_view name) const;
    // "windowState" -> "WindowState"
    static std::string keyOf(const std::string& name);

private:
    std::shared_ptr<api::IEnvironment> _environment;
    std::unique_ptr<api::ITimer> _timer;
    utils::TimeSpan _period;
    TrackingManager* _trackingManager = nullptr;
    std::array<std::string, 5> _remembered;
};

}  // namespace tavrin::analytics::sdk::impl::components
