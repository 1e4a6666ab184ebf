/*
 * Starts analytics in two stages: the base manager first, then the SDK's Events with a session,
 * the telemetry settings and a TrackingFactory. The configuration is checked before either stage,
 * so a rejected one starts nothing.
 */
#include "tavrin/AnalyticManager.h"

#include <stdexcept>

#include "platform/crypto/Guid.h"
#include "tavrin/analytics/AnalyticConfiguration.h"
#include "tavrin/analytics/sdk/Events.h"
#include "tavrin/factories/TrackingFactory.h"

namespace tavrin {

void AnalyticManager::initialize(std::shared_ptr<const analytics::AnalyticConfiguration> configuration) {
    if (!configuration || !configuration->taInfo())
        throw std::invalid_argument("the analytics manager needs a configuration with telemetry settings");
    AbstractAnalyticManager::initialize(configuration);
    const analytics::TAInfo& ta = *configuration->taInfo();
    _tavrinServerUrl = ta.tavrinServerUrl();
    std::shared_ptr<const analytics::sdk::SessionInfo> session = ta.sessionInfo();
    // Settings without a session get one made of three fresh GUIDs. The factory and Events below
    // must share this one object, or their session ids would differ.
    if (!session)
        session = std::make_shared<const analytics::sdk::SessionInfo>(
            platform::crypto::Guid::generate(), platform::crypto::Guid::generate(), platform::crypto::Guid::generate(),
            std::nullopt);
    auto factory = std::make_shared<factories::TrackingFactory>(configuration, session);
    analytics::sdk::Events::initialize(session, ta.stage(), ta.inputState(), _tavrinServerUrl, nullptr, ta.settings(),
                                       factory);
}

}  // namespace tavrin
