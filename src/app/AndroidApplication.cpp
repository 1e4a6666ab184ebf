#include "app/AndroidApplication.h"

#include <optional>

#include "app/AndroidApplicationConfigurator.h"
#include "core/analytic/AnalyticModule.h"
#include "core/app/IApplicationView.h"
#include "core/data/ILaunchVars.h"
#include "core/data/LaunchVarsConstants.h"
#include "platform/crypto/Guid.h"
#include "platform/display/NativeStage.h"
#include "platform/runtime/Settings.h"
#include "tavrin/analytics/AnalyticConfiguration.h"
#include "zintaro/game/settings/ApplicationConstants.h"
#include "zintaro/game/settings/DataAccessor.h"

namespace app {

using zintaro::game::settings::ApplicationConstants;
namespace analytics = tavrin::analytics;

void AndroidApplication::setAnalyticsParams(platform::data::Dict& params) {
    std::optional<std::string> session;
    if (core::data::ILaunchVars* vars = zintaro::game::settings::DataAccessor::instance().launchVars())
        session = vars->getData(core::data::LaunchVarsConstants::TELEMETRICS_SESSION_KEY);
    if (!session || session->empty()) session = platform::crypto::Guid::generate();

    const platform::runtime::Settings& settings = _config.settings();
    auto sessionInfo = std::make_shared<const analytics::sdk::SessionInfo>(
        std::string(ApplicationConstants::AppVersion),
        settings.text(AndroidApplicationConfigurator::SETTING_ANALYTICS_APP_ID, std::string(ApplicationConstants::AppID)),
        settings.text(AndroidApplicationConfigurator::SETTING_ANALYTICS_HOST_ID, std::string(ApplicationConstants::HostID)),
        session);
    auto trackingSettings = analytics::sdk::Settings::Default();
    trackingSettings->setUsePersistentStorage(false);
    // Telemetry goes over HTTPS whatever the secure-view flag says.
    const std::string url = settings.text(AndroidApplicationConfigurator::SETTING_TELEMETRY_URL,
                                          std::string(ApplicationConstants::SecureTavrinServerUrl));
    platform::data::Value stage;
    if (view() && view()->nativeStage()) stage = platform::data::Value::ref<platform::display::NativeStage>(view()->nativeStage());
    auto taInfo = std::make_shared<const analytics::TAInfo>(sessionInfo, url, &analytics::sdk::ValidationOptions::Silent(),
                                                            trackingSettings, stage,
                                                            analytics::sdk::impl::model::InputState::Mouse());
    auto gamInfo = std::make_shared<const analytics::GAMInfo>(settings.text(
        AndroidApplicationConfigurator::SETTING_GA_MOBILE_TRACKING_ID, AndroidApplicationConfigurator::DEFAULT_GA_MOBILE_TRACKING_ID));
    auto configuration = std::make_shared<analytics::AnalyticConfiguration>(false, nullptr, false, nullptr, false, taInfo,
                                                                            true, gamInfo);
    params.set(core::analytic::AnalyticModule::PARAM_CONFIGURATION, platform::data::Value::shared(configuration));
}

}  // namespace app
