#pragma once
// The lives left on a heart, with the time to the next life (or " full", or
// " lots" with "∞" for infinite lives) on a bar beside it, read once a second
// from the player data by the wall clock. With no life left a pulsing "+"
// ("getLivesButton") shows, and a touch that begins anywhere on the widget
// opens the lives popup. Built at the texture set's scale, drawn at 0.7,
// centred on its origin.
#include <memory>
#include <string>

#include "platform/runtime/LoopQueue.h"
#include "platform/scene/Button.h"
#include "platform/scene/Image.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/TextField.h"

namespace core::app {
class IApplicationContext;
}
namespace core::panels::panelManager {
class IPanelManager;
}
namespace core::ui::components::textfield {
class QovTextField;
}

namespace zintaro::game::settings {
class PlayerData;
}

namespace zintaro::ui::shop {

class LivesDisplay : public platform::scene::Sprite {
public:
    // What a lives display shows now: infinite lives (" lots" and "∞"), or the
    // lives left with " full" at five and otherwise the time to the next life.
    struct Reading {
        bool infinite = false;
        int lives = 0;
        std::string countdown;
    };
    static Reading read(const game::settings::PlayerData& player);

    static constexpr float SCALE = 0.7f;
    static constexpr float HEART_SCALE = 0.46f;
    static constexpr float BUTTON_SCALE = 1.1f;
    static constexpr float PULSE_SCALE = 1.2f;
    static constexpr float PULSE_LOW_SCALE = 1.0f;
    static constexpr double PULSE_SECONDS = 0.3;
    static constexpr int64_t UPDATE_MS = 1000;
    static constexpr const char* FULL_TEXT = " full";
    static constexpr const char* LOTS_TEXT = " lots";

    LivesDisplay();
    ~LivesDisplay() override;

    void initialize(core::app::IApplicationContext& context);
    // What the timer runs once a second.
    void update();

    core::ui::components::textfield::QovTextField* countdownText() const { return _countdownText.get(); }
    core::ui::components::textfield::QovTextField* numLivesLeftText() const { return _numLivesLeftText.get(); }
    platform::scene::TextField* infinityText() const { return _infinityText.get(); }
    platform::scene::Button* getLivesButton() const { return _getLivesButton.get(); }
    bool isGetLivesButtonTweening() const { return _isGetLivesButtonTweening; }

    void dispose() override;

private:
    void onTouch(platform::events::Event& event);
    void startPulse();
    void pulse(bool up);
    void stopPulse();

    core::panels::panelManager::IPanelManager* _panelManager = nullptr;
    std::shared_ptr<platform::scene::Image> _heartBody;
    std::shared_ptr<platform::scene::Image> _countdownBack;
    std::shared_ptr<core::ui::components::textfield::QovTextField> _countdownText;
    std::shared_ptr<core::ui::components::textfield::QovTextField> _numLivesLeftText;
    std::shared_ptr<platform::scene::TextField> _infinityText;
    std::shared_ptr<platform::scene::Button> _getLivesButton;
    platform::runtime::LoopQueue* _timerQueue = nullptr;
    platform::runtime::LoopQueue::Token _gameTimer = 0;
    bool _isGetLivesButtonTweening = false;
};

}  // namespace zintaro::ui::shop
