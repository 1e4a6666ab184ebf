#pragma once
// The coin shop's offer of 20 free coins for watching a rewarded ad. Usable, a
// touch that begins on it dispatches "watchAdForCoinsButtonClicked" {button} on
// the widget itself (not bubbling), unless the last accepted touch lies less
// than 2000 ms back by the wall clock. Greyed ("Ad currently unavailable."),
// it never reacts. Built at the texture set's scale, centred on its origin.
#include <cstdint>
#include <memory>

#include "platform/scene/Button.h"
#include "platform/scene/Image.h"
#include "platform/scene/Sprite.h"

namespace core::app {
class IApplicationContext;
}
namespace core::ui::components::textfield {
class QovTextField;
}

namespace zintaro::ui::shop {

class WatchAdForCoinsButton : public platform::scene::Sprite {
public:
    static constexpr int64_t TAP_GUARD_MS = 2000;
    static constexpr const char* FOOTER_TEXT = "Watch an ad";
    static constexpr const char* UNAVAILABLE_TEXT = "Ad currently unavailable.";
    static constexpr const char* HEADER_TEXT = "Free!";
    // The reward's size is the same at both texture sets.
    static constexpr double COINS_FONT_SIZE = 50;
    static constexpr float UNAVAILABLE_ALPHA = 0.4f;
    static constexpr float UNAVAILABLE_BUTTON_ALPHA = 0.7f;

    WatchAdForCoinsButton();
    ~WatchAdForCoinsButton() override;

    void initialize(core::app::IApplicationContext& context, bool isAdAvailable);

    bool isAdAvailable() const { return _available; }
    int64_t lastClickTime() const { return _lastClickTime; }
    platform::scene::Button* button() const { return _button.get(); }
    platform::scene::Image* adAvailableIcon() const { return _adAvailableIcon.get(); }
    core::ui::components::textfield::QovTextField* footerText() const { return _footerText.get(); }
    core::ui::components::textfield::QovTextField* coinValueText() const { return _coinValueText.get(); }
    core::ui::components::textfield::QovTextField* headerText() const { return _headerText.get(); }
    platform::scene::Image* coinIcon() const { return _coinIcon.get(); }

    void dispose() override;

private:
    void onTouch(platform::events::Event& event);

    std::shared_ptr<platform::scene::Button> _button;
    std::shared_ptr<platform::scene::Image> _coinIcon, _adAvailableIcon;
    std::shared_ptr<core::ui::components::textfield::QovTextField> _headerText, _footerText, _coinValueText;
    int64_t _lastClickTime = 0;
    bool _available = false;
    bool _listening = false;
};

}  // namespace zintaro::ui::shop
