/*
 * Builds the analytics configuration from the settings and the launch parameters and writes it
 * into the module parameters. It first sets the tracking SDK's process-wide values, then settles
 * the session id, then decides from the telemetry URL whether the fake implementation is used. The
 * configuration object is stored in either case, so the flag alone tells the two cases apart. Bad
 * input is logged and replaced or switched off, and does not stop the start.
 */
#include "app/AndroidApplication.h"

#include <cstdlib>
#include <optional>

#include "app/AndroidApplicationConfigurator.h"
#include "core/analytic/AnalyticModule.h"
#include "core/app/IApplicationView.h"
#include "core/data/ILaunchVars.h"
#include "core/data/LaunchVarsConstants.h"
#include "platform/crypto/Guid.h"
#include "platform/display/NativeStage.h"
#include "platform/runtime/Settings.h"
#include "platform/log/Log.h"
#include "tavrin/analytics/AnalyticConfiguration.h"
#include "tavrin/analytics/sdk/impl/DeviceTrackingFactory.h"
#include "tavrin/analytics/sdk/impl/HttpClient.h"
#include "tavrin/analytics/sdk/impl/HttpTransport.h"
#include "tavrin/analytics/sdk/impl/filesystem/DeviceFileSystem.h"
#include "tavrin/analytics/sdk/utils/Text.h"
#include "zintaro/game/settings/ApplicationConstants.h"
#include "zintaro/game/settings/DataAccessor.h"

namespace app {

using zintaro::game::settings::ApplicationConstants;
namespace analytics = tavrin::analytics;

void AndroidApplication::setAnalyticsParams(platform::data::Dict& params) {
    const platform::runtime::Settings& settings = _config.settings();
    using Config = AndroidApplicationConfigurator;
    // The tracking SDK keeps its ids and its queue under the data folder.
    analytics::sdk::impl::filesystem::DeviceFileSystem::setApplicationStorageDirectory(_config.dataDir());
    // These are static setters, so the values hold for the whole process and not just for the
    // configuration built below.
    analytics::sdk::impl::DeviceTrackingFactory::setDefaultServerUrl(settings.text(Config::SETTING_TELEMETRY_FALLBACK_URL));
    // Stays in force when the setting is absent or refused.
    int64_t timeoutMs = Config::DEFAULT_TELEMETRY_TIMEOUT_MS;
    if (auto text = settings.get(Config::SETTING_TELEMETRY_TIMEOUT_MS)) {
        char* end = nullptr;
        const long long ms = std::strtoll(text->c_str(), &end, 10);
        // The whole text must be a number above zero. "2500" is taken; "2500ms" stops at the "m"
        // and is refused, as are "0" and "-5". Empty text also ends at the terminator, but its
        // value of 0 refuses it too.
        if (end && *end == '\0' && !text->empty() && ms > 0)
            timeoutMs = ms;
        else
            platform::log::warning("analytics", std::string(Config::SETTING_TELEMETRY_TIMEOUT_MS) +
                                                    " is not a positive whole number of milliseconds; 10000 is used");
    }
    analytics::sdk::impl::HttpTransport::setTimeoutMs(timeoutMs);

    auto trackingSettings = analytics::sdk::Settings::Default();
    // Events wait on disk until the server has them, across restarts.
    trackingSettings->setUsePersistentStorage(true);

    // Stays empty when there are no launch variables or the key is missing; a fresh id is then
    // made below.
    std::string session;
    if (core::data::ILaunchVars* vars = zintaro::game::settings::DataAccessor::instance().launchVars())
        session = vars->getData(core::data::LaunchVarsConstants::TELEMETRICS_SESSION_KEY).value_or(std::string());
    // An id of exactly the maximum length is still accepted.
    if (analytics::sdk::utils::Text::length(session) > size_t(trackingSettings->maxPayloadValueLength())) {
        // Every event carries the session id; one that fails the value rule would lose them all.
        platform::log::warning("analytics", std::string("the launch parameter ") +
                                                core::data::LaunchVarsConstants::TELEMETRICS_SESSION_KEY +
                                                " is longer than " + std::to_string(trackingSettings->maxPayloadValueLength()) +
                                                " characters; a fresh session id is used");
        // Clearing it sends an overlong id down the same path as a missing one. It is not cut
        // short, since a shortened id would no longer match the one that was passed in.
        session.clear();
    }
    if (session.empty()) session = platform::crypto::Guid::generate();

    // The version comes from the build's constants, while the application and host ids can be
    // replaced through settings.
    auto sessionInfo = std::make_shared<const analytics::sdk::SessionInfo>(
        std::string(ApplicationConstants::AppVersion),
        settings.text(Config::SETTING_ANALYTICS_APP_ID, std::string(ApplicationConstants::AppID)),
        settings.text(Config::SETTING_ANALYTICS_HOST_ID, std::string(ApplicationConstants::HostID)), session);
    // Telemetry goes over HTTPS whatever the secure-view flag says.
    const std::string url = settings.text(Config::SETTING_TELEMETRY_URL, std::string(ApplicationConstants::SecureTavrinServerUrl));
    // Receives the reason for a refusal from sendable and is read only in the error line.
    std::string why;
    if (url.empty()) {
        platform::log::info("analytics", std::string("no telemetry server (") + Config::SETTING_TELEMETRY_URL +
                                             " is empty): analytics events are accepted and dropped");
        // An empty URL is a valid choice and is logged as information; a refused one below sets
        // the same flag but is logged as an error.
        params.set(core::analytic::AnalyticModule::PARAM_USE_FAKE_IMPLEMENTATION, true);
    } else if (!analytics::sdk::impl::HttpClient::sendable(url, &why)) {
        // Events carry the player's ids: never in the clear. Nothing is sent,
        // and the events stored by earlier runs stay on disk untouched.
        platform::log::error("analytics", std::string("analytics is off: the setting ") + Config::SETTING_TELEMETRY_URL +
                                              " is refused (" + why + ")");
        params.set(core::analytic::AnalyticModule::PARAM_USE_FAKE_IMPLEMENTATION, true);
    }
    // Remains an empty value when there is no view, or when the view has no native stage.
    platform::data::Value stage;
    if (view() && view()->nativeStage()) stage = platform::data::Value::ref<platform::display::NativeStage>(view()->nativeStage());
    auto taInfo = std::make_shared<const analytics::TAInfo>(sessionInfo, url, &analytics::sdk::ValidationOptions::Silent(),
                                                            trackingSettings, stage,
                                                            analytics::sdk::impl::model::InputState::Mouse());
    // An empty id switches off only the mobile provider; telemetry does not depend on it.
    const std::string trackingId = settings.text(Config::SETTING_GA_MOBILE_TRACKING_ID, Config::DEFAULT_GA_MOBILE_TRACKING_ID);
    if (trackingId.empty())
        platform::log::info("analytics", std::string("no Google Analytics mobile property (") +
                                             Config::SETTING_GA_MOBILE_TRACKING_ID + " is empty): that provider is off");
    // The null pointer and the flag passed with it below come from the same test, so the provider
    // is never switched on without its data.
    auto gamInfo = trackingId.empty() ? nullptr : std::make_shared<const analytics::GAMInfo>(trackingId);
    auto configuration = std::make_shared<analytics::AnalyticConfiguration>(false, nullptr, false, nullptr, false, taInfo,
                                                                            !trackingId.empty(), gamInfo);
    // Stored as a shared value, so the configuration outlives this method's own pointer.
    params.set(core::analytic::AnalyticModule::PARAM_CONFIGURATION, platform::data::Value::shared(configuration));
}

}  // namespace app
