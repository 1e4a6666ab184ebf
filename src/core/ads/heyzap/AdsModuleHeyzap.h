#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "core/modules/BaseModule.h"

namespace core::ads::heyzap {

// The ad-mediation module. The ad provider is not part of the game yet: the
// module reads its parameters, reports ready at once and offers no service.
class AdsModuleHeyzap : public modules::BaseModule {
public:
    static constexpr std::string_view MODULE_NAME = "AdsModuleHeyzap";
    static constexpr std::string_view PARAM_APP_ID = "param.AdsModuleHeyzapMobile.appId";
    static constexpr std::string_view PARAM_DISABLE_AUTO_FETCH = "param.AdsModuleHeyzapMobile.disableAutoFetch";

    AdsModuleHeyzap();
    void initialize(app::IApplicationContext& context, platform::data::Dict& params) override;

    // What initialize read: the app id (absent when missing or not text) and
    // the flag (true only for the flag true).
    const std::optional<std::string>& appId() const { return _appId; }
    bool disableAutoFetch() const { return _disableAutoFetch; }

private:
    std::optional<std::string> _appId;
    bool _disableAutoFetch = false;
};

}  // namespace core::ads::heyzap
