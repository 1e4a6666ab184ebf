#pragma once
#include <memory>

#include "core/ui/guiSystem/IGuiBuilder.h"
#include "platform/runtime/LoopQueue.h"
#include "platform/scene/Button.h"
#include "zintaro/game/panels/BasePopup.h"

namespace core::ui::components::textfield {
class QovTextField;
}
namespace zintaro::ui::shop {
class CoinsDisplay;
class LivesDisplayBig;
}  // namespace zintaro::ui::shop

namespace zintaro::game::panels {

// "GetLivesPopup", met without lives: the lives left and the time to the next
// one, a refill of all lives for 99 coins, the balance at the screen's top
// left. Short of coins, the refill opens the coin shop above it and is bought
// by itself once a pack or a rewarded ad brings the balance up to the price. It
// drops out by itself within a second of a life coming back. Its refill and
// its close both stop its listening first, so coins that arrive while it
// drops out buy nothing.
class GetLivesPopup : public BasePopup {
public:
    static constexpr const char* LAYOUT = "get_lives_popup.xml";
    static constexpr const char* HEADER_TEXT = "Out of Lives";
    static constexpr const char* REFILL_TEXT = "Refill Lives!";
    static constexpr int64_t TIMER_MS = 1000;
    static constexpr float LIVES_DISPLAY_SCALE = 1.4f;
    static constexpr float GIFT_ALPHA = 0.9f;
    // The refill button is drawn larger than its art, so that its label and price fit.
    static constexpr float REFILL_SCALE = 1.4f;
    // The coins display's place, from the screen's top left corner (design pixels).
    static constexpr double COINS_X = 12, COINS_Y = 8;

    explicit GetLivesPopup(core::app::IApplicationContext& context);
    ~GetLivesPopup() override;

    // Pins the coins display 12 design pixels right of and 8 below the
    // screen's top left corner, whatever the letterboxing.
    void positionCurrencyDisplay();

    void dispose() override;

    platform::scene::Button* refillLivesButton() const { return _refillLivesButton.get(); }
    platform::scene::Image* adAvailableIcon() const { return _adAvailableIcon.get(); }
    zintaro::ui::shop::CoinsDisplay* currencyDisplay() const { return _currencyDisplay.get(); }
    zintaro::ui::shop::LivesDisplayBig* livesDisplayBig() const { return _livesDisplayBig.get(); }
    core::ui::components::textfield::QovTextField* headerText() const { return _headerText.get(); }
    bool isListening() const { return _listening; }
    bool isWaitingForCoins() const { return _waitingForCoins; }

protected:
    void assetsLoaded() override;
    void onResized(platform::events::Event* event = nullptr) override;

private:
    void onClose(platform::events::Event& event);
    void onRefill(platform::events::Event& event);
    void refill();
    void onCoinsEarned(platform::events::Event& event);
    void onTimer();
    void stopListening();

    core::ui::guiSystem::ControlDictionary _controls;
    std::shared_ptr<core::ui::guiSystem::Control> _closeButton;
    std::shared_ptr<core::ui::components::textfield::QovTextField> _headerText;
    std::shared_ptr<platform::scene::Image> _adAvailableIcon;
    std::shared_ptr<zintaro::ui::shop::CoinsDisplay> _currencyDisplay;
    std::shared_ptr<zintaro::ui::shop::LivesDisplayBig> _livesDisplayBig;
    std::shared_ptr<platform::scene::Button> _refillLivesButton;
    platform::runtime::LoopQueue* _timerQueue = nullptr;
    platform::runtime::LoopQueue::Token _gameTimer = 0;
    bool _listening = false;
    bool _waitingForCoins = false;
};

}  // namespace zintaro::game::panels
