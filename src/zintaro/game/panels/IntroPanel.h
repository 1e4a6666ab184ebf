/*
 * Declares a panel that is complete once constructed: there is no separate build or show step
 * here. The accessors lend raw pointers to pieces the panel owns, and callers must expect null
 * where a texture was missing. The private handlers are bound to buttons and bus events by the
 * constructor and unbound by dispose().
 */
#pragma once
// The title screen: background, logo, idle particles, the Play button
// ("playButton") and one Play Games button that reads "Login"
// ("gsLoginButton") or "Logout" ("gsLogoutButton"); without a game-service
// manager neither shows. Play raises "GuiEvent.IntroPlayButtonClicked" for
// the title state. Opening it (re)starts the background music.
#include <memory>

#include "platform/scene/Button.h"
#include "platform/scene/Image.h"
#include "zintaro/game/panels/BaseZintaroPanel.h"

namespace core::assets::textureManager {
class ITextureManager;
}
namespace core::social {
class GameServiceManager;
}
namespace core::ui::components::textfield {
class QovTextField;
}
namespace zintaro::gameplay::view::effects::particles {
class ParticleEffectsContainer;
}

namespace zintaro::game::panels {

class IntroPanel : public BaseZintaroPanel {
public:
    // Time for a quarter turn, not a full one: the tween in the constructor runs the rotation to
    // pi / 2.
    static constexpr double PINWHEEL_TURN_SECONDS = 2.6;

    explicit IntroPanel(core::app::IApplicationContext& context);
    ~IntroPanel() override;

    // Borrowed pointers: do not delete them or keep them beyond the panel. playText() also turns
    // null after dispose(), while the buttons stay set.
    platform::scene::Button* playButton() const { return _playButton.get(); }
    platform::scene::Button* gsLoginButton() const { return _gsLoginButton.get(); }
    platform::scene::Button* gsLogoutButton() const { return _gsLogoutButton.get(); }
    core::ui::components::textfield::QovTextField* playText() const { return _playText.get(); }
    platform::scene::Image* pinWheel() const { return _pinWheel.get(); }
    platform::scene::Image* logo() const { return _logo.get(); }

    void dispose() override;

protected:
    // The event may be null, as it is when the constructor calls this, so an override must not
    // dereference it unchecked.
    void onResized(platform::events::Event* event = nullptr) override;

private:
    // labelShift is in texture pixels, so callers pass it through mri().
    std::shared_ptr<platform::scene::Button> makeGamesButton(const char* name, const char* label, float labelShift);
    void placeGamesButtons();
    void onPlay(platform::events::Event& event);
    void onLogin(platform::events::Event& event);
    void onLogout(platform::events::Event& event);
    void onLoggedIn(platform::events::Event& event);
    void onLoggedOut(platform::events::Event& event);

    // Services borrowed from the context, not owned; each may be null and is tested before use.
    core::assets::textureManager::ITextureManager* _tm = nullptr;
    core::social::GameServiceManager* _gsManager = nullptr;
    core::eventbus::IQovEventBus* _bus = nullptr;
    std::shared_ptr<platform::scene::Button> _playButton;
    std::shared_ptr<core::ui::components::textfield::QovTextField> _playText;
    std::shared_ptr<platform::scene::Button> _gsLoginButton;
    std::shared_ptr<platform::scene::Button> _gsLogoutButton;
    std::shared_ptr<platform::scene::Image> _pinWheel;
    std::shared_ptr<platform::scene::Image> _logo;
    // Disposed and released explicitly in dispose(), not left to the base class.
    std::shared_ptr<gameplay::view::effects::particles::ParticleEffectsContainer> _particleController;
};

}  // namespace zintaro::game::panels
