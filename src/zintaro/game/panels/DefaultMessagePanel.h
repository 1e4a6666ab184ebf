#pragma once
#include <memory>
#include <string_view>

#include "zintaro/game/panels/BaseZintaroPanel.h"

namespace core::ui::components::textfield {
class QovTextField;
}
namespace zintaro::gameplay::board::base {
class DelayTimer;
}

namespace zintaro::game::panels {

// A short text in the goal frame over a dimmed screen ("DefaultMessage",
// opened with {message, autoHideTime}). Without an auto-hide time a tap
// anywhere hides it; with one it ignores taps and hides after that many
// milliseconds of game time (logic ticks of the level, which stop while the
// level is paused). Hiding fades the scrim out in 0.2 s and the frame to 0.4,
// then the panel closes through the panel manager (0.5 s fade) and raises
// "close" on itself before it is removed.
class DefaultMessagePanel : public BaseZintaroPanel {
public:
    static constexpr const char* FONT = "berlin-sans-demi-white";
    static constexpr double FONT_SIZE = 30;
    static constexpr double SHOW_TIME = 0.5;
    static constexpr double HIDE_TIME = 0.2;
    static constexpr float FRAME_HIDDEN_ALPHA = 0.4f;

    explicit DefaultMessagePanel(core::app::IApplicationContext& context);
    ~DefaultMessagePanel() override;

    void setMessage(std::string_view text);
    // Stops closing on taps and hides after that many milliseconds of game time.
    void setAutoHideTime(int milliseconds);
    void startHideAnimation();
    // Stops the game-time hide (the level whose ticks it counts is gone).
    void stopAutoHide();
    void dispose() override;

    core::ui::components::textfield::QovTextField* messageText() const { return _text.get(); }
    platform::scene::Sprite* frame() const { return _frame.get(); }
    gameplay::board::base::DelayTimer* autoHideTimer() const { return _timer.get(); }

protected:
    void assetsLoaded() override;
    void doSceneHiding() override;

private:
    void onTouch(platform::events::Event& event);
    void listenForTaps(bool on);

    std::shared_ptr<platform::scene::Sprite> _frame;
    std::shared_ptr<core::ui::components::textfield::QovTextField> _text;
    std::shared_ptr<gameplay::board::base::DelayTimer> _timer;
    bool _listeningForTaps = false;
};

}  // namespace zintaro::game::panels
