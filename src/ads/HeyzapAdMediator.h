#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "core/ads/IAdMediator.h"
#include "platform/events/Event.h"

namespace core::analytic {
class IAnalyticManager;
}
namespace core::eventbus {
class IQovEventBus;
}
namespace core::ads::heyzap {
class IHeyzapProvider;
}

namespace ads {

// The ad mediator over the ad provider. A placement may show when the provider
// has an ad for it and more than AD_GAP_MS have passed on the wall clock since
// the last show request that passed this check (one gap for all placements);
// a wall clock set back counts as the gap passed. The provider's events for a
// click, a failure, a load, a completed reward, a show and a close go out as
// AdMediatorEvent on the bus's general channel.
class HeyzapAdMediator : public core::ads::IAdMediator {
public:
    static constexpr const char* AD_PROVIDER_NAME = "Heyzap mediation";
    static constexpr int64_t AD_GAP_MS = 60000;
    static constexpr const char* INTERSTITIAL_AD = "InterstitialAd";
    static constexpr const char* OPT_IN_AD = "OptInAd";
    static constexpr const char* RESCUE_LIVES_AD = "RescueLivesAd";
    static constexpr const char* RESCUE_MOVES_AD = "RescueMovesAd";

    explicit HeyzapAdMediator(core::app::IApplicationContext& context);
    // With its services given directly (tests).
    HeyzapAdMediator(core::eventbus::IQovEventBus* eventBus, core::analytic::IAnalyticManager* analyticManager,
                     core::ads::heyzap::IHeyzapProvider* provider);
    ~HeyzapAdMediator() override;

    const std::map<std::string, std::string>& currentAdProvider() const override { return _currentAdProvider; }
    const std::optional<std::string>& currentAdType() const override { return _currentAdType; }
    void setCurrentAdType(std::optional<std::string> type) override { _currentAdType = std::move(type); }
    std::string interstitialAd() const override { return INTERSTITIAL_AD; }
    std::string optInAd() const override { return OPT_IN_AD; }
    std::string rescueLivesAd() const override { return RESCUE_LIVES_AD; }
    std::string rescueMovesAd() const override { return RESCUE_MOVES_AD; }

    void initialize(core::app::IApplicationContext& context) override;
    void destroy() override;
    void preloadOptInAd() override;
    void preloadInterstitialAd() override;
    void preloadRescueLivesAd() override;
    void preloadRescueMovesAd() override {}
    bool checkOptInAdAvailability() override;
    bool checkInterstitialAdAvailability() override;
    bool checkRescueLivesAdAvailability() override;
    bool checkRescueMovesAdAvailability() override;
    bool playOptInAdImmediately() override { return false; }
    bool showAd(const std::string& placement) override;
    void activate() override {}
    void deactivate() override {}

    int64_t lastShowTime() const { return _lastShowTime; }

private:
    void setUp();
    bool gapPassed() const;
    bool check(int32_t adType, const std::string& placement);
    void onProviderEvent(platform::events::Event& e);

    core::app::IApplicationContext* _context = nullptr;
    core::eventbus::IQovEventBus* _eventBus = nullptr;
    core::analytic::IAnalyticManager* _analyticManager = nullptr;
    core::ads::heyzap::IHeyzapProvider* _hap = nullptr;
    std::map<std::string, std::string> _currentAdProvider;
    std::optional<std::string> _currentAdType;
    int64_t _lastShowTime = 0;
};

}  // namespace ads
