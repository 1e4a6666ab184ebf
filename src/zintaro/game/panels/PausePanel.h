#pragma once
#include <memory>

#include "zintaro/game/panels/BaseZintaroPanel.h"

namespace platform::native {
class IVibration;
}

namespace zintaro::game::panels {

// The popup while a level is paused ("PausePanel", layout "pause_popup.xml"):
// Menu leaves the level for level select, Resume (and returnToGame, the Back
// key's way) resumes it, the sound and vibration switches ask the paused state
// to flip the settings. It keeps answering during its 0.5 s fade-out. Where the
// device cannot vibrate, the vibration switches are left out.
class PausePanel : public BaseZintaroPanel {
public:
    static constexpr const char* LAYOUT = "pause_popup.xml";
    static constexpr const char* CLICK_SOUND = "ButtonClick";

    explicit PausePanel(core::app::IApplicationContext& context);
    ~PausePanel() override;

    // What Resume does, click sound included.
    void returnToGame();

    // The device's vibration (the desktop's, which has none, by default); tests set their own.
    static platform::native::IVibration& vibration();
    static void setVibration(platform::native::IVibration* vibration);

    core::ui::guiSystem::Control* button(const std::string& name) const;
    platform::scene::Sprite* bodyLayer() const { return _bodyLayer.get(); }

protected:
    void doSceneHiding() override;
    bool doesPanelProcessBackButton() const override { return true; }

private:
    void onMenu(platform::events::Event& event);
    void onResume(platform::events::Event& event);
    void onSound(platform::events::Event& event);
    void onVibration(platform::events::Event& event);
    void showSwitches();
    void listenToButtons(bool on);
    void click();

    std::shared_ptr<platform::scene::Sprite> _bodyLayer;
    std::shared_ptr<platform::scene::Sprite> _back;
    core::ui::guiSystem::ControlDictionary _buttons;
    std::shared_ptr<core::ui::guiSystem::Control> _menuButton, _resumeButton, _muteButton, _muteButtonSlash,
        _vibrationButton, _vibrationOffButton;
    bool _listening = false;
};

}  // namespace zintaro::game::panels
