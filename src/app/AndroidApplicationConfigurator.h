#pragma once
// The configurator the running app uses: the game's ten modules, then the page
// bridge, encryption, analytics, web services, game services, purchases and
// ads, with every key, token and URL they need taken from the settings. It
// keeps a persistent user id in the store "ZintaroSO" and picks the texture
// set from the stage size.
#include <filesystem>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "zintaro/app/BaseApplicationConfigurator.h"

namespace platform::runtime {
class Settings;
}
namespace device {
class DeviceProperties;
}

namespace app {

class AndroidApplicationConfigurator : public zintaro::app::BaseApplicationConfigurator {
public:
    // Settings keys and their defaults (secrets default to empty and are never logged).
    static constexpr const char* SETTING_ADS_APP_ID = "adsAppId";
    static constexpr const char* DEFAULT_ADS_APP_ID = "5e0f1a9c3b7d2e8f4a6c0b1d9e3f7a2c";
    static constexpr const char* SETTING_BILLING_PUBLIC_KEY = "billingPublicKey";  // secret
    // The game's one package id: the purchase module's and the store page's.
    static constexpr const char* SETTING_APP_PACKAGE_ID = "appPackageId";
    // Its earlier name, still read when "appPackageId" is not set.
    static constexpr const char* SETTING_STORE_PACKAGE_ID = "storePackageId";
    static constexpr const char* DEFAULT_STORE_PACKAGE_ID = "com.zintaro.game";
    static constexpr const char* DEFAULT_VERIFICATION_SERVICE = "https://verify.zintaro.invalid/purchase";
    static constexpr const char* SETTING_ANALYTICS_APP_ID = "AppID";
    static constexpr const char* SETTING_ANALYTICS_HOST_ID = "HostID";
    // The telemetry base the game uses (empty: analytics off, with a log line;
    // plain http to a host that is not loopback: off, with an error line).
    static constexpr const char* SETTING_TELEMETRY_URL = "SecureTavrinServerUrl";
    // The plain-HTTP base; the game always uses the secure one.
    static constexpr const char* SETTING_TELEMETRY_URL_PLAIN = "TavrinServerUrl";
    // The tracking SDK's fallback base, used where no base is configured.
    static constexpr const char* SETTING_TELEMETRY_FALLBACK_URL = "DefaultTavrinServerUrl";
    static constexpr const char* SETTING_TELEMETRY_TIMEOUT_MS = "TelemetryTimeoutMs";
    static constexpr int64_t DEFAULT_TELEMETRY_TIMEOUT_MS = 10000;
    // Empty: no Google Analytics mobile, with a log line.
    static constexpr const char* SETTING_GA_MOBILE_TRACKING_ID = "GAMTrackingId";
    static constexpr const char* DEFAULT_GA_MOBILE_TRACKING_ID = "UA-10000000-1";

    static constexpr const char* USER_ID_STORE = "ZintaroSO";
    static constexpr const char* USER_ID_KEY = "ZintaroUserID";
    // Texture set 2 from this many times the 1x reference height on.
    static constexpr double TEXTURE_SET_2_RATIO = 1.5;

    // `baseUrl`: the app's own folder, ending in "/". Marks the secret settings.
    AndroidApplicationConfigurator(Actions actions, std::string baseUrl, platform::runtime::Settings& settings,
                                   std::filesystem::path dataDir);
    ~AndroidApplicationConfigurator() override;

    // Remembers the stage (a NativeStage reference) and picks the texture set:
    // 2 when the longer side is at least 1.5 x 1152 pixels, else 1; always 1
    // on the baseline profile.
    void setStage(platform::data::Value stage) override;
    int getAssetsSubFolderIndexForTextures() const override { return _texturesSetIndex; }

    std::unique_ptr<core::game::IGame> createGame(platform::data::Dict& gameParams) override;

    // "appPackageId", else "storePackageId", else the default.
    static std::string appPackageId(const platform::runtime::Settings& settings);

    // Where the GPU profile is read (the running scene's by default; tests fake it).
    void setProfileSource(std::function<std::string()> source) { _profileSource = std::move(source); }

    const std::string& baseUrl() const { return _baseUrl; }
    const platform::runtime::Settings& settings() const { return _settings; }
    const std::filesystem::path& dataDir() const { return _dataDir; }
    // The persistent user id (absent when the store could not be used).
    const std::optional<std::string>& userId() const { return _userId; }

private:
    void createUserId();

    std::string _baseUrl;
    platform::runtime::Settings& _settings;
    std::function<std::string()> _profileSource;
    std::optional<std::string> _userId;
    // Asked once for the device's properties; nothing reads it afterwards.
    std::unique_ptr<device::DeviceProperties> _deviceProperties;
};

}  // namespace app
