/*
 * Turns the application's settings into the key-to-text record that web calls read, and holds the
 * lists of known keys and of secret ones. settingOf maps a record key to its setting for both
 * reading and secret marking, so the two address the same setting. A key with no usable setting is
 * simply absent from the record, and getData then answers with none.
 */
#include "core/networking/ServiceParams.h"

#include <algorithm>

#include "platform/runtime/Settings.h"

namespace core::networking {

const std::vector<std::string>& ServiceParams::keys() {
    static const std::vector<std::string> all = {
        SALDOR_COMMON_SERVICE, ASSET_SERVICE,     VERIFICATION_SERVICE, SALDOR_KEY,        HOST_ID,
        LOGIN,                 USER_AUTH_TOKEN,   MD_5_SIGN,            T_KEY,             APP_URL,
        BASE_URL,              CROSSDOMAIN_URL,   AUTHORIZATION_KEY,    GAME_KEY,          PRODUCT_PAGE_URL,
        SUBSCRIPTION_PAGE_URL, PROTOCOL,          FB_API_SERVICE,       START_SERVER_TIME, FB_APP_ACCESSTOKEN,
        OPEN_GRAPH_PAGE,       PING_URL,          SALDOR7_KEY,          USER7_AUTH_TOKEN,  AUTH_MODULE_URL,
        OFFER_MODULE_URL};
    return all;
}

// Extends a copy, so the shared static list that keys() returns stays as it was.
std::vector<std::string> ServiceParams::settingsKeys() {
    std::vector<std::string> all = keys();
    all.push_back(REQUEST_TIMEOUT_MS);
    all.push_back(TEST_URL);
    return all;
}

// Matches the exact text, case included. markSecrets relies on this list, so a new secret key has
// to be entered here as well as in keys().
bool ServiceParams::isSecretKey(std::string_view key) {
    static constexpr std::string_view SECRETS[] = {SALDOR_KEY,      USER_AUTH_TOKEN, MD_5_SIGN,         T_KEY,
                                                   AUTHORIZATION_KEY, FB_APP_ACCESSTOKEN, SALDOR7_KEY, USER7_AUTH_TOKEN};
    return std::find(std::begin(SECRETS), std::end(SECRETS), key) != std::end(SECRETS);
}

std::string ServiceParams::settingOf(std::string_view key) { return SETTINGS_PREFIX + std::string(key); }

std::shared_ptr<ServiceParams> ServiceParams::fromSettings(const platform::runtime::Settings& settings,
                                                           const std::vector<std::string>& keys) {
    auto params = std::make_shared<ServiceParams>();
    for (const auto& key : keys) {
        const std::string value = settings.text(settingOf(key));
        // An empty setting counts as absent, so callers fall back to their own default instead of
        // reading an empty text.
        if (!value.empty()) params->setData(key, value);
    }
    return params;
}

void ServiceParams::markSecrets(platform::runtime::Settings& settings) {
    for (const auto& key : keys())
        if (isSecretKey(key)) settings.markSecret(settingOf(key));
}

std::optional<std::string> ServiceParams::getData(std::string_view key) const {
    auto it = _data.find(key);
    if (it == _data.end()) return std::nullopt;
    return it->second;
}

void ServiceParams::setData(std::string_view key, std::string value) { _data[std::string(key)] = std::move(value); }

std::vector<std::string> ServiceParams::storedKeys() const {
    std::vector<std::string> out;
    for (const auto& [k, v] : _data) out.push_back(k);
    return out;
}

}  // namespace core::networking
