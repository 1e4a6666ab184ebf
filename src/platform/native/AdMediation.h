#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/events/EventDispatcher.h"

namespace platform::scene {
class Quad;
class Sprite;
class Stage;
class TextField;
}  // namespace platform::scene

namespace platform::native {

class Standins;

// The desktop ad-mediation service: an interstitial ad object and an
// incentivized (rewarded) one, each fetching, holding and showing ads by tag.
// A fetch fills its tag after "ads.fetchDelayMs" (default 1000 ms; the
// script's "fetch" outcome may fail it or change the wait); with automatic
// fetching on, asking for a tag that is empty fetches it, and a shown ad's tag
// is fetched again. A shown ad lays an overlay over the stage: the panel
// "adBody" (a tap on it is a click), a countdown (interstitial 5 s, rewarded
// 15 s) and the close control "adClose". A rewarded ad completes only when its
// countdown runs out; closed before, it is incomplete. At the end of its
// countdown an ad closes itself. Each event carries {text: tag}.
class AdMediation {
public:
    static constexpr std::string_view NAME = "ads";
    static constexpr int FLAG_DISABLE_AUTO_FETCH = 1;
    static constexpr int INTERSTITIAL_SECONDS = 5;
    static constexpr int REWARDED_SECONDS = 15;
    static constexpr double DEFAULT_FETCH_DELAY_MS = 1000;

    static constexpr std::string_view DID_CLICK = "ads.didClick";
    static constexpr std::string_view DID_FAIL = "ads.didFail";
    static constexpr std::string_view DID_HIDE = "ads.didHide";
    static constexpr std::string_view DID_SHOW = "ads.didShow";
    static constexpr std::string_view FETCH_FAILED = "ads.fetchFailed";
    static constexpr std::string_view IS_AVAILABLE = "ads.isAvailable";
    static constexpr std::string_view IS_COMPLETED = "ads.isCompleted";
    static constexpr std::string_view IS_INCOMPLETED = "ads.isIncompleted";
    static constexpr std::string_view ON_AUDIO_FINISHED = "ads.onAudioFinished";
    static constexpr std::string_view ON_AUDIO_STARTED = "ads.onAudioStarted";
    static constexpr std::string_view ON_ERROR = "ads.onError";
    static constexpr std::string_view ON_LOADED = "ads.onLoaded";
    // The twelve kinds, in this order.
    static const std::array<std::string_view, 12>& kinds();

    class AdObject : public events::EventDispatcher {
    public:
        AdObject(AdMediation& owner, bool rewarded) : _owner(owner), _rewarded(rewarded) {}
        void fetch(const std::string& tag = {});
        bool isAvailable(const std::string& tag = {});
        void show(const std::string& tag = {});
        void setUserIdentifier(const std::string& id);
        bool rewarded() const { return _rewarded; }
        const std::string& userIdentifier() const { return _userId; }

    private:
        friend class AdMediation;
        enum class Fill { Empty, Fetching, Filled };
        const char* name() const { return _rewarded ? "incentivized" : "interstitial"; }
        void send(std::string_view kind, const std::string& tag);
        AdMediation& _owner;
        bool _rewarded;
        std::string _userId;
        std::map<std::string, Fill, std::less<>> _fills;
    };

    explicit AdMediation(Standins& hub);
    ~AdMediation();

    // The app id identifies the game to the service; it is not logged.
    void start(const std::string& appId, int flags = 0);
    bool started() const { return _started; }
    bool autoFetch() const { return _autoFetch; }

    AdObject& interstitial() { return _interstitial; }
    AdObject& incentivized() { return _incentivized; }

    // Where an ad is shown: the stage on top of which the overlay lies.
    void setStageProvider(std::function<scene::Stage*()> provider) { _stageProvider = std::move(provider); }

    // The ad on screen (tests and scripts): its overlay, or null.
    scene::Sprite* overlay() const { return _overlay.get(); }
    int secondsLeft() const { return _secondsLeft; }
    // What a tap on "adBody" and on "adClose" do.
    void click();
    void close();
    // A key while an ad is on screen goes to the ad, not to the game (true):
    // the ad ignores it, Back included. False while no ad is on screen.
    bool takeKey(bool down, uint32_t keyCode);

private:
    struct Showing {
        AdObject* object = nullptr;
        std::string tag;
        uint64_t session = 0;
    };
    void lay(AdObject& object, const std::string& tag);
    void tick(uint64_t session);
    void end(bool completed);
    void updateCountdown();

    Standins& _hub;
    bool _started = false;
    bool _autoFetch = true;
    AdObject _interstitial{*this, false};
    AdObject _incentivized{*this, true};
    std::function<scene::Stage*()> _stageProvider;
    std::shared_ptr<scene::Sprite> _overlay;
    std::shared_ptr<scene::TextField> _countdown;
    Showing _showing;
    uint64_t _sessions = 0;
    int _secondsLeft = 0;
};

}  // namespace platform::native
