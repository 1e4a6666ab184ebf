#pragma once
#include <memory>

#include "platform/events/Event.h"
#include "platform/scene/Button.h"
#include "platform/scene/Sprite.h"

namespace core::app {
class IApplicationContext;
}
namespace core::assets::textureManager {
class ITextureManager;
}
namespace core::localization {
class ILocalizationManager;
}
namespace core::ui::components::textfield {
class QovTextField;
}
namespace zintaro::gameplay::board::moves {
class MovesCounter;
}
namespace zintaro::gameplay::board::score {
class ScoreAggregator;
}

namespace zintaro::gameplay::view::gui {

class MovesCounterView;

// The HUD of a level: the level number, the score, the moves counter and the
// pause button, whose press becomes the pause request on the bus. Added to the
// game panel at 1 / r, so it is built in texture pixels. It follows the model
// only through the score aggregator's and the moves counter's events.
class GuiLayer : public platform::scene::Sprite {
public:
    static constexpr float PAUSE_SCALE = 0.5f;
    // The pause button's right edge stays this far (design pixels) from the screen's right edge.
    static constexpr double PAUSE_RIGHT = 472;

    explicit GuiLayer(::core::app::IApplicationContext* context);
    ~GuiLayer() override;

    // The board's moves counter: shown now and on every change.
    void initialize(::zintaro::gameplay::board::moves::MovesCounter* movesCounter);
    // Keeps the pause button in the screen's top right corner, whatever the
    // margins around the canvas (ContentPositionOffset, ContentScaleFactor).
    void positionPauseButton();
    void activateFueLayer(bool) {}
    // Stops listening and releases its parts (the game panel has taken it off the display).
    void destroy();
    void dispose() override;

    ::core::ui::components::textfield::QovTextField* levelLabel() const { return _levelLabel.get(); }
    ::core::ui::components::textfield::QovTextField* scoreLabel() const { return _scoreLabel.get(); }
    MovesCounterView* movesCounterView() const { return _movesCounterView.get(); }
    platform::scene::Button* pauseButton() const { return _pauseButton.get(); }

private:
    void onScoreChanged(platform::events::Event& e);
    void onMovesChanged(platform::events::Event& e);
    void onPauseTriggered(platform::events::Event& e);
    void stopListening();

    ::core::app::IApplicationContext* _context;
    ::core::assets::textureManager::ITextureManager* _tm = nullptr;
    ::core::localization::ILocalizationManager* _localizationManager = nullptr;
    ::zintaro::gameplay::board::score::ScoreAggregator* _scoreAggregator = nullptr;
    ::zintaro::gameplay::board::moves::MovesCounter* _movesCounter = nullptr;
    std::shared_ptr<::core::ui::components::textfield::QovTextField> _levelLabel, _scoreLabel;
    std::shared_ptr<MovesCounterView> _movesCounterView;
    std::shared_ptr<platform::scene::Button> _pauseButton;
};

}  // namespace zintaro::gameplay::view::gui
