#pragma once
#include <memory>

#include "platform/events/Event.h"
#include "platform/scene/Button.h"
#include "platform/scene/Image.h"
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

namespace zintaro::game::panels {

// The out-of-moves offer: "+5 moves!", the price and a coin on the pay button
// (named "buyMovesButton"). A tap disables it, plays "ButtonClick" and sends
// "buyExtraMovesAttempt" on the bus; the coin shop answers within that
// dispatch with "EXTRA_MOVES_BUY_FAILED" (too few coins: it opens the coins
// popup) or "EXTRA_MOVES_BUY_SUCCESS", and a failure enables the button again.
// From its first tap on, coins earned from a pack or a rewarded ad while it is
// shown and the purse then covers the price repeat the tap, so coins bought in
// that popup go straight into the moves. Once the moves are bought the offer is
// over: the button stays disabled and neither taps nor coins buy again.
// Built in texture pixels.
class BuyMovesButton : public platform::scene::Sprite {
public:
    static constexpr const char* CLICK_SOUND = "ButtonClick";

    BuyMovesButton(::core::app::IApplicationContext& context, int count, int price);
    ~BuyMovesButton() override;

    int count() const { return _count; }
    int price() const { return _price; }
    bool bought() const { return _bought; }
    platform::scene::Button* button() const { return _button.get(); }
    ::core::ui::components::textfield::QovTextField* titleText() const { return _title.get(); }
    ::core::ui::components::textfield::QovTextField* priceText() const { return _priceText.get(); }
    platform::scene::Image* coinIcon() const { return _coin.get(); }

    void dispose() override;

private:
    void attempt();
    void listenToOutcomes(bool on);
    void listenToCoins(bool on);
    void onTriggered(platform::events::Event& e);
    void onBuySuccess(platform::events::Event& e);
    void onBuyFailed(platform::events::Event& e);
    void onCoinsEarned(platform::events::Event& e);

    ::core::eventbus::IQovEventBus* _eventBus = nullptr;
    ::core::sounds::ISoundManager* _soundManager = nullptr;
    int _count, _price;
    std::shared_ptr<platform::scene::Button> _button;
    std::shared_ptr<::core::ui::components::textfield::QovTextField> _title, _priceText;
    std::shared_ptr<platform::scene::Image> _coin;
    bool _outcomes = false, _coins = false, _bought = false;
};

}  // namespace zintaro::game::panels
