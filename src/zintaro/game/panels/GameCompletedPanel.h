#pragma once
#include <memory>

#include "zintaro/game/panels/BaseZintaroPanel.h"

namespace core::ui::components::textfield {
class QovTextField;
}

namespace zintaro::game::panels {

// "GameCompletedPopup": the congratulation once the last regular level is
// done, the localised "regularLevelsCompletedText" on the frame of
// "goal.xml" over a scrim. A touch that begins anywhere on it closes it, but
// not during its first second (such a touch is ignored, not remembered).
class GameCompletedPanel : public BaseZintaroPanel {
public:
    static constexpr const char* LAYOUT = "goal.xml";
    static constexpr const char* TEXT_ID = "regularLevelsCompletedText";
    static constexpr double TEXT_SIZE = 20;
    static constexpr double LOCKED_SECONDS = 1;

    explicit GameCompletedPanel(core::app::IApplicationContext& context);
    ~GameCompletedPanel() override;

    void dispose() override;

    bool isAllowedToClose() const { return _isAllowedToClose; }
    core::ui::components::textfield::QovTextField* messageText() const { return _text.get(); }
    platform::scene::Sprite* box() const { return _box.get(); }

protected:
    void assetsLoaded() override;

private:
    void allowToClosePopup();
    void hidePanel(platform::events::Event& event);

    std::shared_ptr<platform::scene::Sprite> _box;
    std::shared_ptr<core::ui::components::textfield::QovTextField> _text;
    bool _isAllowedToClose = false;
};

}  // namespace zintaro::game::panels
