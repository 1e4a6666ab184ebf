#pragma once
// One coin pack of the coin shop: its coins and its price in US dollars on a
// two-state button. A touch that begins anywhere on it dispatches
// "buyCoinsButtonClicked" {button} on the widget itself (not bubbling); it only
// asks for the purchase. Built at the texture set's scale, centred on its origin.
#include <memory>
#include <string>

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

class BuyCoinsButton : public platform::scene::Sprite {
public:
    static constexpr int NUM_PACKS = 4;
    static constexpr double COINS_FONT_SIZE = 50;
    static constexpr double PRICE_FONT_SIZE = 30;
    static constexpr double PRICE_ALPHA = 0.9;
    // The button's size when its art is missing, the margins at its ends and between the
    // coin and the coins, and where the price's part begins (of the width), 1x units.
    static constexpr float DEFAULT_WIDTH = 360, DEFAULT_HEIGHT = 84, MARGIN = 16, GAP = 8;
    static constexpr double PRICE_PART = 0.62;

    BuyCoinsButton();
    ~BuyCoinsButton() override;

    // Builds the button of pack `index` (0 to 3); another index is clamped to
    // that range, with a log line.
    void initialize(core::app::IApplicationContext& context, int index);

    const std::string& storeItemID() const { return _storeItemID; }
    int purchaseOptionIndex() const { return _purchaseOptionIndex; }
    int coinValue() const;
    double priceAmount() const;

    // "zintaro_coinpack_01" .. "_04" for 0 .. 3.
    static std::string storeItemIdOf(int index);
    // "$" and the shortest decimal text of the price ("$0.99").
    static std::string priceTextOf(double dollars);

    platform::scene::Button* button() const { return _button.get(); }
    core::ui::components::textfield::QovTextField* coinValueText() const { return _coinValueText.get(); }
    core::ui::components::textfield::QovTextField* realMoneyPriceText() const { return _realMoneyPriceText.get(); }

    void dispose() override;

private:
    void onTouch(platform::events::Event& event);

    std::string _storeItemID;
    int _purchaseOptionIndex = 0;
    std::shared_ptr<platform::scene::Button> _button;
    std::shared_ptr<core::ui::components::textfield::QovTextField> _coinValueText, _realMoneyPriceText;
};

}  // namespace zintaro::ui::shop
