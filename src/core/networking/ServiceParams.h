#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::runtime {
class Settings;
}

namespace core::networking {

// The settings record every web service, call and watchdog reads: a map of
// key text to value text, shared by reference (std::shared_ptr) so that a
// write by one holder is seen by all. Several values are secrets (tenant key,
// tokens, salt): the record never writes a value to the log.
class ServiceParams {
public:
    static constexpr std::string_view QUALIFIED_NAME = "core::networking::ServiceParams";

    static constexpr const char* SALDOR_COMMON_SERVICE = "saldorCommonService";
    static constexpr const char* ASSET_SERVICE = "assetService";
    static constexpr const char* VERIFICATION_SERVICE = "verificationService";
    static constexpr const char* SALDOR_KEY = "saldorKey";
    static constexpr const char* HOST_ID = "hostId";
    static constexpr const char* LOGIN = "login";
    static constexpr const char* USER_AUTH_TOKEN = "userAuthToken";
    static constexpr const char* MD_5_SIGN = "md5Sign";
    static constexpr const char* T_KEY = "tKey";
    static constexpr const char* APP_URL = "appURL";
    static constexpr const char* BASE_URL = "baseURL";
    static constexpr const char* CROSSDOMAIN_URL = "crossdomainUrl";
    static constexpr const char* AUTHORIZATION_KEY = "authorizationKey";
    static constexpr const char* GAME_KEY = "gameKey";
    static constexpr const char* PRODUCT_PAGE_URL = "productPageUrl";
    static constexpr const char* SUBSCRIPTION_PAGE_URL = "subscriptionPageUrl";
    static constexpr const char* PROTOCOL = "protocol";
    static constexpr const char* FB_API_SERVICE = "fbApiService";
    static constexpr const char* START_SERVER_TIME = "startServerTime";
    static constexpr const char* FB_APP_ACCESSTOKEN = "fb_app_accesstoken";
    static constexpr const char* OPEN_GRAPH_PAGE = "openGraphPage";
    static constexpr const char* PING_URL = "pingUrl";
    static constexpr const char* SALDOR7_KEY = "saldor7Key";
    static constexpr const char* USER7_AUTH_TOKEN = "user7AuthToken";
    static constexpr const char* AUTH_MODULE_URL = "authModuleUrl";
    static constexpr const char* OFFER_MODULE_URL = "offerModuleUrl";

    // Settings of this client beyond the platform's keys: the time limit of
    // one request in ms (default 180000) and the URL the watchdog fetches to
    // test the network (default: the common-service URL).
    static constexpr const char* REQUEST_TIMEOUT_MS = "requestTimeoutMs";
    static constexpr const char* TEST_URL = "testUrl";

    // Every platform key above, in declaration order.
    static const std::vector<std::string>& keys();
    // The keys whose values are secrets.
    static bool isSecretKey(std::string_view key);
    // The settings key that holds a record key: "webService." + key.
    static std::string settingOf(std::string_view key);
    static constexpr const char* SETTINGS_PREFIX = "webService.";

    // The platform keys and this client's own settings keys.
    static std::vector<std::string> settingsKeys();
    // A record of the given keys (every settings key by default), each taken from its
    // setting when that is present and not empty.
    static std::shared_ptr<ServiceParams> fromSettings(const platform::runtime::Settings& settings,
                                                       const std::vector<std::string>& keys = ServiceParams::settingsKeys());
    // Marks the settings of the secret keys as secrets, so the settings never show them.
    static void markSecrets(platform::runtime::Settings& settings);

    // The value stored under the key, or none.
    std::optional<std::string> getData(std::string_view key) const;
    // Stores the value, replacing any earlier one.
    void setData(std::string_view key, std::string value);
    bool has(std::string_view key) const { return _data.count(std::string(key)) != 0; }
    // The keys that hold a value, for diagnostics; never the values.
    std::vector<std::string> storedKeys() const;

private:
    std::map<std::string, std::string, std::less<>> _data;
};

}  // namespace core::networking
