#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/events/Event.h"

namespace core::app {
class IApplicationContext;
}
namespace core::fsm {
class IFSM;
}
namespace zintaro::game::panels {
class GamePanel;
}
namespace zintaro::game::settings::levels {
class LevelParams;
}
namespace zintaro::gameplay::board {
class Board;
}
namespace zintaro::gameplay::board::base {
class ObjectUpdateController;
}
namespace zintaro::gameplay::core::events {
class GameplayFSMStateChangeEvent;
}

namespace zintaro::gameplay::core {

class GameplayGuiEventsHandler;

// The control spine of one level on screen. It builds and owns the level's
// update registry, the gameplay state machine "GameplayFms", the board, the
// game panel and the GUI-events handler; starts the level; turns the board's
// end of level into the end state; saves the level's result, gives back the
// life taken at the start after a win, reports the level to analytics, shows
// an interstitial when the end panel asks for one; and runs the per-tick
// logic pass (only while playing or ended) and the per-frame render pass.
//
// Made with std::make_shared. A state change runs whole inside the dispatch
// that asks for it, so the level may be left (and this controller disposed)
// while one of its handlers, a tick or a render is still on the stack:
// dispose() only tears down, and everything it owned is freed on a later
// loop turn. A holder that lets go of the controller in such a call passes it
// to release(), which frees it on a later loop turn as well.
//
// Play automation: "level.started" {level} when the level starts and
// "level.ended" {level, reason, score, stars} when it ends.
class GameplayController : public std::enable_shared_from_this<GameplayController> {
public:
    static constexpr const char* PAGE_AD_INTERSTITIAL_START = "AdInterstitialStart";
    static constexpr const char* PAGE_AD_INTERSTITIAL_CLICKED = "AdInterstitialClicked";
    static constexpr const char* PAGE_AD_INTERSTITIAL_FAILED = "AdInterstitialFailed";
    static constexpr const char* PAGE_AD_INTERSTITIAL_COMPLETE = "AdInterstitialComplete";
    static constexpr const char* AD_CLICKED = "AdMediatorEvent.AdClicked";
    static constexpr const char* AD_FAILED = "AdMediatorEvent.AdFailed";
    static constexpr const char* AD_STOPPED = "AdMediatorEvent.AdStopped";

    // The data of "showInterstitialAd": {"callback": a shared std::function<void()>}
    // (platform::data::Value::shared).
    using InterstitialCallback = std::function<void()>;

    explicit GameplayController(::core::app::IApplicationContext& context);
    ~GameplayController();
    GameplayController(const GameplayController&) = delete;
    GameplayController& operator=(const GameplayController&) = delete;

    void initialize();
    void startLevel(game::settings::levels::LevelParams* params);
    void updateLogic(double dt);
    void render(double alpha);
    void dispose();

    // Frees the controller on a later loop turn (never inside the current call).
    static void release(std::shared_ptr<GameplayController> controller);

    board::Board* board() const { return _board.get(); }
    game::panels::GamePanel* gamePanel() const { return _gamePanel.get(); }
    ::core::fsm::IFSM* fsm() const { return _fsm.get(); }
    board::base::ObjectUpdateController* updateObjectController() const { return _updateObjectController.get(); }
    bool isDisposed() const { return _disposed; }
    // An interstitial asked for by the end panel is on screen (its callback is kept).
    bool interstitialPending() const { return _interstitialPending; }

private:
    void onStateChangeRequest(events::GameplayFSMStateChangeEvent& event);
    void onDeclineExtraMoves(platform::events::Event& event);
    void onRequestSaveLevelScore(platform::events::Event& event);
    void onLevelCompleted(platform::events::Event& event);
    void onShowInterstitialAd(platform::events::Event& event);
    void onAdEvent(const char* page);
    void onLevelContinue(platform::events::Event& event);
    void onPowerupUsed(platform::events::Event& event);
    void levelStartAnalytics();
    void levelCompletedAnalytics(bool failed);
    void pageView(const std::string& page, int step, platform::data::Value payload);
    int nextPageViewStep();
    bool inState(std::string_view name) const;
    void subscribe();
    void unsubscribe();

    ::core::app::IApplicationContext* _context;
    std::shared_ptr<::core::fsm::IFSM> _fsm;
    std::shared_ptr<board::Board> _board;
    std::shared_ptr<game::panels::GamePanel> _gamePanel;
    std::shared_ptr<GameplayGuiEventsHandler> _guiHandler;
    bool _analyticsAlreadyCompleteContent = false;
    InterstitialCallback _interstitialAdCompletedCallback;
    bool _interstitialPending = false;
    std::shared_ptr<board::base::ObjectUpdateController> _updateObjectController;
    bool _subscribed = false;
    bool _disposed = false;
};

}  // namespace zintaro::gameplay::core
