#pragma once
#include <map>
#include <optional>
#include <string>

namespace core::app {
class IApplicationContext;
}

namespace core::ads {

// The game's way to ads: four placements, availability under one pacing rule,
// and showing an ad, whose outcome comes as AdMediatorEvent on the bus.
class IAdMediator {
public:
    virtual ~IAdMediator() = default;
    // A rewarded ad is ready for "OptInAd" and the mediator's own gap has passed.
    virtual bool checkOptInAdAvailability() = 0;
    // An interstitial is ready for "InterstitialAd" and the mediator's own gap has passed.
    virtual bool checkInterstitialAdAvailability() = 0;

    // Placement name to provider name.
    virtual const std::map<std::string, std::string>& currentAdProvider() const {
        static const std::map<std::string, std::string> none;
        return none;
    }
    virtual const std::optional<std::string>& currentAdType() const {
        static const std::optional<std::string> none;
        return none;
    }
    virtual void setCurrentAdType(std::optional<std::string>) {}
    virtual std::string interstitialAd() const { return "InterstitialAd"; }
    virtual std::string optInAd() const { return "OptInAd"; }
    virtual std::string rescueLivesAd() const { return "RescueLivesAd"; }
    virtual std::string rescueMovesAd() const { return "RescueMovesAd"; }
    virtual void initialize(app::IApplicationContext&) {}
    virtual void destroy() {}
    virtual void preloadOptInAd() {}
    virtual void preloadInterstitialAd() {}
    virtual void preloadRescueLivesAd() {}
    virtual void preloadRescueMovesAd() {}
    virtual bool checkRescueLivesAdAvailability() { return false; }
    virtual bool checkRescueMovesAdAvailability() { return false; }
    virtual bool playOptInAdImmediately() { return false; }
    // Whether an ad was handed to the ad service.
    virtual bool showAd(const std::string&) { return false; }
    virtual void activate() {}
    virtual void deactivate() {}
};

}  // namespace core::ads
