#pragma once
#include <functional>
#include <memory>
#include <optional>

#include "platform/scene/Rectangle.h"
#include "zintaro/game/panels/BaseZintaroPanel.h"

namespace core::ui::components::textfield {
class QovTextField;
}
namespace zintaro::gameplay::board::goals {
class Goal;
}
namespace zintaro::ui::shop {
class CoinsDisplay;
}

namespace zintaro::game::panels {

class LevelCompleteContent;
class LevelFailedContent;

// The screen laid over the board when a level has ended ("GameEndPanel"),
// opened with {goal, gameoverReason}. A done goal shows the level-complete box
// over a scrim that darkens to 0.8; otherwise the level-failed box over the
// board in full view, with the coins display in the screen's top-left corner.
// The box rises from below the screen 0.5 s after the panel opens (0.6 s), the
// scrim and the coins display follow at 0.8 s.
//
// Menu, Next and Replay on the box lead out of the level: the board slides
// away ("gameendPanelClose"), the box collapses and "Loading..." shows, and
// 0.5 s after the tap (or once the interstitial the ad rules allow has been
// clicked, failed or closed) the app goes to "LevelsSelectState" and, for Next
// and Replay, selects a level (after the regular levels' end Next sends
// "REGULAR_LEVELS_COMPLETED" instead). Replay without a life left opens
// "GetLivesPopup" and the panel stays. A leave starts once: later taps on the
// box are ignored. A purchase of extra moves closes the panel (the level goes
// on), a decline fades the scrim to 0.5 and hides the coins display.
//
// Every animation and delay runs on the tween clock and holds the panel
// weakly: nothing of it runs once the panel is gone. The box is freed after
// the dispatch that closes the panel.
class GameendPanel : public BaseZintaroPanel {
public:
    static constexpr float BOX_X = 230, BOX_Y = 350;
    static constexpr double BOX_DELAY = 0.5, BOX_RISE = 0.6;
    static constexpr double SCRIM_DELAY = 0.8, SCRIM_TIME = 0.4;
    static constexpr float SUCCESS_SCRIM_ALPHA = 0.8f, FAILURE_SCRIM_ALPHA = 0, DECLINED_SCRIM_ALPHA = 0.5f;
    static constexpr double COINS_DELAY = 0.8, COINS_TIME = 0.5;
    static constexpr float COINS_INSET = 4, COINS_SLIDE = 60;
    static constexpr double COLLAPSE_TIME = 0.3, LEAVE_DELAY = 0.5;
    static constexpr const char* LOADING = "Loading...";

    explicit GameendPanel(core::app::IApplicationContext& context);
    ~GameendPanel() override;

    LevelCompleteContent* completeContent() const;
    LevelFailedContent* failedContent() const;
    platform::scene::Sprite* content() const { return _content.get(); }
    ui::shop::CoinsDisplay* coinsDisplay() const { return _coinsDisplay.get(); }
    ::core::ui::components::textfield::QovTextField* loadingText() const { return _loading.get(); }
    // A leave has begun (its action runs once).
    bool leaving() const { return _leaving; }

    void dispose() override;

protected:
    void assetsLoaded() override;
    void onResized(platform::events::Event* event = nullptr) override;
    void initializeContent();
    void createLevelDoneSuccessContent();
    void createLevelFailedContent();
    void positionCoinsDisplay();
    void onMenuButtonClicked(platform::events::Event& event);
    void onNextButtonClicked(platform::events::Event& event);
    void onReplayButtonClicked(platform::events::Event& event);
    void returnToMenu();
    void goToNextLevel();
    void replayLevel();
    // The board slides away, the box collapses; the action runs 0.5 s later.
    void disappear(std::function<void()> action);
    void closeThisPanel();

private:
    // The HUD's moves counter with its header in the content layer's space, when a level's
    // game panel shows one.
    std::optional<platform::scene::Rectangle> movesCounterArea() const;
    using Action = void (GameendPanel::*)();
    void leave(Action action);
    void showInterstitialAdWithCallback(std::function<void()> action);
    void requestLevelSelect();
    void appear(bool success);
    void listenToBox(bool on);
    void onDeclineExtraMoves(platform::events::Event& event);
    void onExtraMovesBuySuccess(platform::events::Event& event);

    gameplay::board::goals::Goal* _goal = nullptr;
    std::shared_ptr<platform::scene::Sprite> _content;
    std::shared_ptr<ui::shop::CoinsDisplay> _coinsDisplay;
    std::shared_ptr<::core::ui::components::textfield::QovTextField> _loading;
    bool _listeningToBus = false;
    bool _listeningToBox = false;
    bool _leaving = false;
    // The coins display's place left of its corner while it slides in.
    float _coinsOffset = 0;
};

}  // namespace zintaro::game::panels
