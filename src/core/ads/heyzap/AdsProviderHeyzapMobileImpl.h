#pragma once
#include <string>

#include "core/ads/heyzap/IHeyzapProvider.h"

namespace platform::native {
class AdMediation;
}

namespace core::ads::heyzap {

// A thin layer over the ad-mediation service's two ad objects: type 1 goes to
// the interstitial object, any other type to the incentivized one, and every
// event of either comes back as a HeyzapAdEvent with the game's type name.
class AdsProviderHeyzapMobileImpl : public IHeyzapProvider {
public:
    // Starts the service with the app id, automatic fetching off when asked.
    explicit AdsProviderHeyzapMobileImpl(const std::string& appId, bool disableAutoFetch = false);
    ~AdsProviderHeyzapMobileImpl() override;

    void fetch(int32_t adType, const std::optional<std::string>& tag = std::nullopt) override;
    bool isAvailable(int32_t adType, const std::optional<std::string>& tag = std::nullopt) override;
    void setUserIdentifier(const std::string& id) override;
    void show(int32_t adType, const std::optional<std::string>& tag = std::nullopt) override;
    void destroy() override;

    // The game's event type for a service event kind (unknown kinds pass unchanged).
    static std::string_view mapType(std::string_view kind);

private:
    platform::native::AdMediation& _sdk;
    bool _listening = false;
    platform::events::ListenerKey _key = platform::events::ListenerKey::newToken();
};

}  // namespace core::ads::heyzap
