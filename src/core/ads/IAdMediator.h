#pragma once

namespace core::ads {

// What the game's rules ask of the ad mediator.
class IAdMediator {
public:
    virtual ~IAdMediator() = default;
    // A rewarded ad is ready for "OptInAd" and the mediator's own gap has passed.
    virtual bool checkOptInAdAvailability() = 0;
    // An interstitial is ready for "InterstitialAd" and the mediator's own gap has passed.
    virtual bool checkInterstitialAdAvailability() = 0;
};

}  // namespace core::ads
