#pragma once
#include <memory>
#include <vector>

#include "zintaro/game/panels/BaseZintaroPanel.h"
#include "zintaro/gameplay/view/board/IBoardViewHost.h"

namespace core::assets::textureManager {
class ITextureManager;
}
namespace core::panels::panelManager {
class IPanelManager;
}
namespace zintaro::gameplay::board {
class Board;
}
namespace zintaro::gameplay::core {
class LevelAutomation;
}
namespace zintaro::gameplay::view::board {
class BoardView;
}
namespace zintaro::gameplay::view::effects {
class EffectsManager;
}
namespace zintaro::gameplay::view::fue {
class FueView;
}
namespace zintaro::gameplay::view::goals {
class SubGoalsBox;
}
namespace zintaro::gameplay::view::gui {
class GuiLayer;
class LevelCompleteTitle;
class ScoreMeter;
}
namespace zintaro::gameplay::view::powerups {
class PowerupMetersView;
}

namespace zintaro::game::panels {

// The in-game screen of one level ("GamePanel"), opened and disposed by the
// gameplay controller. Its content layer holds, bottom to top: the board
// view, the powerup meters, the goals box, the score meter, the HUD, the
// tutorial overlay, the layer for lifted HUD parts, the layer for lifted tiles
// (at the board's corner, 16, 112) and the effects; later the level-complete
// title on top. Touches on tile views become the board's hover and click; the
// Back key resumes a paused level or leaves the level; it shows the reshuffle
// and no-possible-moves messages and ends the level when the latter closes
// (a message still up when the level ends, or when it is left, closes with it);
// after its fade-in it opens the goal banner (not on the first level), whose
// close starts the tutorial's level step.
class GamePanel : public BaseZintaroPanel, public gameplay::view::board::IBoardViewHost {
public:
    static constexpr int RESHUFFLE_MESSAGE_MS = 1600;
    static constexpr int NO_MOVES_MESSAGE_MS = 2100;
    static constexpr double SLIDE_OUT_DELAY = 0.1;
    static constexpr double SLIDE_OUT_TIME = 0.4;

    explicit GamePanel(core::app::IApplicationContext& context);
    ~GamePanel() override;

    // Builds the screen for the board (before the level exists, so that every
    // view sees it being created).
    void initialize(gameplay::board::Board* board);
    void levelStarted();
    // Effects, then the board's once-per-frame sound flags.
    void renderView(double alpha) override;
    void dispose() override;

    // What the board view and the tutorial views need.
    platform::scene::DisplayObjectContainer* tilesOverFueLayer() override { return _tilesOverFueLayer.get(); }
    platform::scene::DisplayObjectContainer* uiOverFueLayer() override { return _uiOverFueLayer.get(); }
    platform::scene::DisplayObject* powerupMetersView() override;
    void returnPowerMetter() override;
    gameplay::view::fue::FueView* fueView() const { return _fueView.get(); }
    gameplay::view::board::BoardView* boardView() const { return _boardView.get(); }
    gameplay::view::effects::EffectsManager* effectsManager() const { return _effectsManager.get(); }
    gameplay::view::gui::GuiLayer* gui() const { return _gui.get(); }
    gameplay::view::gui::ScoreMeter* scoreMeterView() const { return _scoreMeterView.get(); }
    gameplay::view::goals::SubGoalsBox* goalBox() const { return _goalBox.get(); }
    gameplay::view::gui::LevelCompleteTitle* levelCompleteTitle() const { return _levelCompleteTitle.get(); }
    gameplay::board::Board* board() const { return _board; }

protected:
    void onResized(platform::events::Event* event = nullptr) override;
    std::shared_ptr<core::panels::transition::IPanelTransition> createShowTransition() override;

private:
    void onShowTransitionCompleted();
    void onLevelCreated(platform::events::Event& event);
    void onShowGoal(platform::events::Event& event);
    void onNoPossibleMoves(platform::events::Event& event);
    void onCloseNoPossibleMoves(platform::events::Event& event);
    void onReshuffleStarted(platform::events::Event& event);
    void onLevelCompleted(platform::events::Event& event);
    void closeMessages();
    void onLevelsCompletedAnimationStarted(platform::events::Event& event);
    void onGameEndPanelClose(platform::events::Event& event);
    void handleBackButtonPressed(platform::events::Event& event);
    void onPanelClosed(platform::events::Event& event);
    void onTouch(platform::events::Event& event);
    void stopWatchingGoalBanner();
    void stopWatchingNoMovesMessage();
    void addReverseScaled(const std::shared_ptr<platform::scene::DisplayObject>& child);
    core::panels::panelManager::IPanelManager* panels() const;

    core::assets::textureManager::ITextureManager* _tm = nullptr;
    gameplay::board::Board* _board = nullptr;
    std::shared_ptr<gameplay::view::gui::GuiLayer> _gui;
    std::shared_ptr<gameplay::view::board::BoardView> _boardView;
    std::shared_ptr<gameplay::view::powerups::PowerupMetersView> _powerupMetersView;
    std::shared_ptr<gameplay::view::gui::ScoreMeter> _scoreMeterView;
    std::shared_ptr<gameplay::view::goals::SubGoalsBox> _goalBox;
    std::shared_ptr<gameplay::view::gui::LevelCompleteTitle> _levelCompleteTitle;
    std::shared_ptr<gameplay::view::fue::FueView> _fueView;
    std::shared_ptr<platform::scene::Sprite> _uiOverFueLayer;
    std::shared_ptr<platform::scene::Sprite> _tilesOverFueLayer;
    std::shared_ptr<gameplay::view::effects::EffectsManager> _effectsManager;
    std::shared_ptr<platform::scene::Image> _background;
    std::unique_ptr<gameplay::core::LevelAutomation> _automation;
    // The no-possible-moves message whose close ends the level.
    std::shared_ptr<core::panels::Panel> _noMovesMessage;
    // Every message this panel opened; those still up close with the level.
    std::vector<std::weak_ptr<core::panels::IPanel>> _messages;
    bool _watchingGoalBanner = false;
    bool _listeningToBus = false;
    bool _initialized = false;
    bool _gone = false;
};

}  // namespace zintaro::game::panels
