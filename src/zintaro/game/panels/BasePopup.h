#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "platform/scene/Rectangle.h"
#include "platform/tween/Ease.h"
#include "zintaro/game/panels/BaseZintaroPanel.h"

namespace core::ui::components::textfield {
class QovTextField;
}
namespace platform::tween {
class Tween;
}

namespace zintaro::game::panels {

// The base of the shell's popups: a dark scrim that fades in, a body
// (`_back`, built and placed by the popup, in texture-set pixels) that pops in
// from the right with an overshoot and drops out downwards when the popup
// closes, and the hand-over to the panel manager once the drop has ended.
// Lengths of the animations are in the body's units (texture-set pixels).
class BasePopup : public BaseZintaroPanel {
public:
    static constexpr double SCRIM_SHOWN_ALPHA = 0.7;
    static constexpr double SHOW_SECONDS = 0.3;
    static constexpr double SHOW_OFFSET_X = 100;
    static constexpr double SHOW_START_SCALE_X = 0.5;
    static constexpr double HIDE_SCRIM_SECONDS = 0.3;
    static constexpr double HIDE_SECONDS = 0.24;
    static constexpr double HIDE_DROP = 130;
    static constexpr double HIDE_SCALE_Y = 0.3;
    static constexpr double BUTTON_FONT_SIZE = 19.2;
    static constexpr const char* BUTTON_FONT = "berlin-sans-demi-white";

    explicit BasePopup(core::app::IApplicationContext& context);
    ~BasePopup() override;

    // Stops the scrim's and the body's tweens, disposes the body, then the panel.
    void dispose() override;

    platform::scene::Sprite* back() const { return _back.get(); }
    // Whether the pop-out has begun.
    bool isHiding() const { return _hiding; }

protected:
    // A text as large as the container, centred both ways, in the button font,
    // taking no touches, on top of the container's children.
    std::shared_ptr<core::ui::components::textfield::QovTextField> makeTextForButton(
        platform::scene::DisplayObjectContainer& container, const std::string& text);
    // The pop-in: the scrim from 0 to 0.7 in 0.3 s; the body from alpha 0, half
    // its width and 100 units to the right back to where it was, with a back ease-out.
    virtual void startShowAnimation();
    // The pop-out: the scrim to 0 in 0.3 s; the body to alpha 0, 130 units down
    // and a third of its height in 0.24 s with a back ease-in, then
    // onCompletedHideAnimation.
    virtual void startHideAnimation();
    // Asks the panel manager to close the popup.
    virtual void onCompletedHideAnimation();
    virtual void killAllTweens();
    // The pop-in with another scrim alpha and start offset.
    void popIn(double scrimAlpha, double offsetX);
    // The scrim, then the body built from the layout (its named controls into
    // `controls`), in the middle of the canvas, in the content layer.
    void buildBack(const std::string& layout, core::ui::guiSystem::ControlDictionary* controls = nullptr);
    // Puts the body in the middle of the canvas (texture-set pixels).
    void centreBack();
    // Puts the body's centre at that point of the content layer.
    void centreOn(float x, float y);
    // The body's area in its own space: its background's (the layout's first
    // element), or the whole body when it has none.
    platform::scene::Rectangle backArea() const;
    // The start of a pop-out: marks the popup hiding, fades the scrim to 0 in
    // `scrimSeconds`, and gives the body's tween to alpha 0 in `bodySeconds`
    // (the caller may add to it), whose end calls onCompletedHideAnimation
    // unless the popup is gone. Without a body: onCompletedHideAnimation at once, and null.
    std::shared_ptr<platform::tween::Tween> popOut(double scrimSeconds, double bodySeconds,
                                                   std::string_view ease = platform::tween::Ease::DEFAULT);

    // From now on a touch that begins anywhere on the popup starts its pop-out.
    void closeOnAnyTouch();

    std::shared_ptr<platform::scene::Sprite> _back;
    // Set when a pop-out starts.
    bool _hiding = false;

private:
    void onAnyTouch(platform::events::Event& event);

    bool _closesOnTouch = false;
};

}  // namespace zintaro::game::panels
