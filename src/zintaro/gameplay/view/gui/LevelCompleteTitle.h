#pragma once
#include <memory>

#include "platform/scene/Sprite.h"

namespace core::eventbus {
class IQovEventBus;
}
namespace core::localization {
class ILocalizationManager;
}
namespace core::sounds {
class ISoundManager;
}
namespace core::ui::components::textfield {
class QovTextField;
}

namespace zintaro::gameplay::view::gui {

// The banner that flies across the screen when a level is won, with bursts of
// big stars. Added to the game panel at 1 / r, it is built in texture pixels.
// Its timeline starts at construction on the animation clock: fly-in with 15
// bursts and a sound, 15 more bursts at 0.6 s, at 1.6 s the announcement that
// the show is over (the board then starts the final party) and the fly-out,
// hidden at 2.2 s. Disposed early, it announces nothing.
class LevelCompleteTitle : public platform::scene::Sprite {
public:
    static constexpr double FLY_TIME = 0.6;
    static constexpr double HOLD_TIME = 1;
    static constexpr int BURSTS = 15;

    LevelCompleteTitle(::core::localization::ILocalizationManager* localization, ::core::sounds::ISoundManager* sound,
                       ::core::eventbus::IQovEventBus* bus);
    ~LevelCompleteTitle() override;

    void dispose() override;

    ::core::ui::components::textfield::QovTextField* messageText() const { return _messageText.get(); }
    bool completionSent() const { return _sent; }

private:
    void bursts();
    void flyOut();
    void stop();

    std::shared_ptr<::core::ui::components::textfield::QovTextField> _messageText;
    ::core::localization::ILocalizationManager* _localizationManager;
    ::core::sounds::ISoundManager* _soundManager;
    ::core::eventbus::IQovEventBus* _qovEventBus;
    bool _sent = false;
};

}  // namespace zintaro::gameplay::view::gui
