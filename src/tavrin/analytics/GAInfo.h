/*
 * Carries the web analytics property's domain and account, both fixed at construction, plus a
 * configuration value that stays default-constructed until setConfig() replaces it.
 */
#pragma once
#include <string>

#include "platform/data/Value.h"

namespace tavrin::analytics {

// Google Analytics web settings.
class GAInfo {
public:
    static constexpr const char* TRACKING_MODE = "standalone";

    // The arguments are taken by value and moved, so a caller may pass temporaries without a copy.
    GAInfo(std::string domain, std::string account) : _domain(std::move(domain)), _account(std::move(account)) {}

    const std::string& domain() const { return _domain; }
    const std::string& account() const { return _account; }
    // Fixed to the web library's built-in tracking mode.
    const std::string& mode() const { return _mode; }
    const platform::data::Value& config() const { return _config; }
    void setConfig(platform::data::Value config) { _config = std::move(config); }

private:
    std::string _domain;
    std::string _account;
    std::string _mode = TRACKING_MODE;
    platform::data::Value _config;
};

}  // namespace tavrin::analytics
