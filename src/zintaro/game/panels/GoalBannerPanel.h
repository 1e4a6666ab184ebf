#pragma once
#include <memory>

#include "platform/tween/DelayedCall.h"
#include "zintaro/game/panels/BaseZintaroPanel.h"

namespace core::ui::components::textfield {
class QovTextField;
}
namespace zintaro::gameplay::view::goals::goal::base {
class GoalDisplayInfo;
}

namespace zintaro::game::panels {

// The goal of the level before play starts ("GoalPanel", opened with
// {goal}): the goal frame slides in from the left over a dimmed screen with
// the header, the goal's text and its icon; a tap from 0.7 s after opening
// slides it out to the right, and the panel closes (its close notice follows
// 0.9 s after the tap).
class GoalBannerPanel : public BaseZintaroPanel {
public:
    static constexpr const char* HEADER_FONT = "berlin-sans-demi-yellow";
    static constexpr const char* TEXT_FONT = "berlin-sans-demi-white";
    static constexpr double HEADER_SIZE = 36;
    static constexpr double TEXT_SIZE = 30;
    static constexpr double SLIDE_IN_DELAY = 0.2;
    static constexpr double SLIDE_IN_TIME = 0.5;
    static constexpr double TAP_GATE = 0.7;
    static constexpr double SCRIM_OUT_TIME = 0.2;
    static constexpr double SLIDE_OUT_TIME = 0.4;
    static constexpr double ICON_SCALE = 0.8;
    static constexpr const char* APPEAR_SOUND = "GoalBannerAppear";
    static constexpr const char* DISAPPEAR_SOUND = "GoalBannerDisappear";

    explicit GoalBannerPanel(core::app::IApplicationContext& context);
    ~GoalBannerPanel() override;

    void startShowAnimation();
    void startHideAnimation();
    void dispose() override;

    bool tapGateOpen() const { return _tapGateOpen; }
    platform::scene::Sprite* frame() const { return _frame.get(); }
    core::ui::components::textfield::QovTextField* headerText() const { return _header.get(); }
    core::ui::components::textfield::QovTextField* criteriaText() const { return _criteria.get(); }
    platform::scene::Sprite* icon() const { return _icon.get(); }

protected:
    void assetsLoaded() override;

private:
    void onTouch(platform::events::Event& event);
    void onCompleted();
    void listenForTaps(bool on);
    void play(const char* sound);
    void stopTweens();

    std::unique_ptr<gameplay::view::goals::goal::base::GoalDisplayInfo> _displayInfo;
    std::shared_ptr<platform::scene::Sprite> _frame;
    std::shared_ptr<core::ui::components::textfield::QovTextField> _header;
    std::shared_ptr<core::ui::components::textfield::QovTextField> _criteria;
    std::shared_ptr<platform::scene::Sprite> _icon;
    std::shared_ptr<platform::tween::DelayedCall> _gate;
    float _restX = 0;
    bool _tapGateOpen = false;
    bool _listening = false;
};

}  // namespace zintaro::game::panels
