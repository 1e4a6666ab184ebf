#pragma once
// The running app booted in process (ShellRig) for the shell's popups, with
// recording stand-ins where the tests need to see or steer a service: an ad
// mediator that answers as told and lets the test raise its events, a sound
// manager that notes pauses and resumes, and the billing stand-in answering as
// the test scripts it. Purchase
// outcomes can also be raised by the test, as the purchase director raises them.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/ads/IAdMediator.h"
#include "core/panels/IPanel.h"
#include "platform/native/Standins.h"
#include "support/RecordingSoundManager.h"
#include "support/ServiceOverrideModule.h"
#include "support/ShellRig.h"

namespace testsupport {

// An ad mediator whose rewarded ad is there or not and whose show answers as
// set; it notes the placements it was asked to show.
class RecordingAds : public core::ads::IAdMediator {
public:
    bool optInAvailable = true;
    bool showAnswer = true;
    std::vector<std::string> shown;

    bool checkOptInAdAvailability() override { return optInAvailable; }
    bool checkInterstitialAdAvailability() override { return false; }
    const std::map<std::string, std::string>& currentAdProvider() const override { return _providers; }
    bool showAd(const std::string& placement) override {
        shown.push_back(placement);
        return showAnswer;
    }

private:
    std::map<std::string, std::string> _providers{
        {"OptInAd", "Heyzap mediation"}, {"RescueLivesAd", "Heyzap mediation"}, {"RescueMovesAd", "Heyzap mediation"}};
};

// A sound manager that notes "pause TYPE" and "resume TYPE" besides the plays.
class PausingSoundManager : public RecordingSoundManager {
public:
    std::vector<std::string> pauses;
    void pauseAllSounds(int type) override { pauses.push_back("pause " + std::to_string(type)); }
    void resumeAllSounds(int type) override { pauses.push_back("resume " + std::to_string(type)); }
};

class PopupRig {
public:
    struct Options {
        int width = 480, height = 740;
        // What the billing stand-in answers to a purchase ("ok", "never", "fail:..."),
        // so that the real purchase director answers, or (with "never") the test does.
        std::string purchase = "never";
        std::function<void(const std::filesystem::path& dataDir)> prepare;
    };

    PopupRig() : PopupRig(Options{}) {}
    explicit PopupRig(Options options);
    ~PopupRig();

    ShellRig& shell() { return *_shell; }
    bool booted() const { return _shell && _shell->booted(); }
    platform::native::Standins& hub() { return _shell->standins(); }

    // Opens the panel through the panel manager.
    std::shared_ptr<core::panels::IPanel> open(const std::string& name, platform::data::Value data = {});
    // The newest open panel of that name, as T (null when none is open).
    template <class T>
    T* newest(const std::string& name) {
        return dynamic_cast<T*>(newestPanel(name));
    }
    core::panels::IPanel* newestPanel(const std::string& name);
    size_t openCount(const std::string& name);

    // Frames for that many seconds of the clocks (animation, loop and wall clock).
    void seconds(double s);
    bool tap(const std::string& name) { return _shell->tap(name); }
    // A press and release at a stage point.
    void tapAt(float x, float y) { _shell->tapAt(x, y); }

    // The ad mediator's event of that type on the bus's general channel.
    void adEvent(std::string_view type);
    // A purchase director's outcome on the scene channel: {id} (and more).
    void outcome(std::string_view type, platform::data::Value data) { _shell->sceneEvent(type, std::move(data)); }
    // Every purchase request the popup put on the bus ({id}).
    const std::vector<platform::data::Value>& purchaseRequests() const { return _requests; }

    // The page views, as "NAME STEP PAYLOAD", since the last clear.
    std::vector<std::string> pageViews();
    // The analytics calls that begin with the text.
    std::vector<std::string> calls(const std::string& prefix) { return _shell->analytics().callsStartingWith(prefix); }
    void clearCalls();

    RecordingAds ads;
    std::shared_ptr<PausingSoundManager> sounds = std::make_shared<PausingSoundManager>();

private:
    std::unique_ptr<ShellRig> _shell;
    std::vector<platform::data::Value> _requests;
    platform::events::ListenerKey _requestKey;
};

}  // namespace testsupport
