#pragma once
// The coin balance with its buy button ("+", "buyButton") or, while a
// rewarded ad can be watched, the free-coins button ("adAvailableButton").
// Built at the texture set's scale (the screen adds it with the reverse
// scale). With extras, a touch that begins anywhere on it plays "ButtonClick",
// raises "COINS_DISPLAY_CLICKED" on the bus (the coin shop opens its popup)
// and reports the page view "CoinsDisplayBuyButtonClicked"; without extras it
// ignores touches and shows neither button.
#include <memory>
#include <string>

#include "core/ui/guiSystem/IGuiBuilder.h"
#include "platform/scene/Button.h"
#include "platform/scene/Sprite.h"

namespace core::app {
class IApplicationContext;
}
namespace core::eventbus {
class IQovEventBus;
}
namespace core::sounds {
class ISoundManager;
}
namespace core::ui::components::textfield {
class QovTextField;
}

namespace zintaro::ui::shop {

class CoinsDisplay : public platform::scene::Sprite {
public:
    static constexpr const char* LAYOUT = "buyCoinsControl.xml";
    static constexpr double FONT_SIZE = 19.2;
    // From 10,000 coins on.
    static constexpr double FONT_SIZE_LARGE_BALANCE = 17;
    static constexpr float AD_BUTTON_SCALE = 0.82f;

    CoinsDisplay(core::app::IApplicationContext& context, std::string location, bool doShowExtras, bool isLarge = false);
    ~CoinsDisplay() override;

    // The free-coins button instead of "+" while a rewarded ad can be watched.
    void updateAdAvailability();

    core::ui::components::textfield::QovTextField* coinsText() const { return _coinsText.get(); }
    platform::scene::DisplayObject* buyButton() const;
    platform::scene::Button* adAvailableButton() const { return _adAvailableButton.get(); }
    platform::scene::Sprite* contentBox() const { return _contentBox.get(); }
    const std::string& location() const { return _location; }

    void dispose() override;

private:
    void onNumCoinsChanged(platform::events::Event& event);
    void onTouch(platform::events::Event& event);
    void updateCoinsText();

    core::app::IApplicationContext& _context;
    core::eventbus::IQovEventBus* _eventBus = nullptr;
    core::sounds::ISoundManager* _soundManager = nullptr;
    core::ui::guiSystem::ControlDictionary _buttons;
    std::shared_ptr<platform::scene::Button> _adAvailableButton;
    std::shared_ptr<core::ui::components::textfield::QovTextField> _coinsText;
    std::shared_ptr<platform::scene::Sprite> _contentBox;
    std::string _location;
    bool _doShowExtras;
    bool _listening = false;
};

}  // namespace zintaro::ui::shop
