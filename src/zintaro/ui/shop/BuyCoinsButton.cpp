/*
 * Builds a button that shows a coin pack's amount and price, and reports a touch on it as an event
 * carrying the button itself. initialize stores the pack index first, because the store id, the
 * amount and the price all follow from it. The layout is centred on the button's own origin and
 * measured from the button art, or from default sizes when that art is not found.
 */
#include "zintaro/ui/shop/BuyCoinsButton.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "core/ui/components/textfield/QovTextField.h"
#include "platform/log/Log.h"
#include "platform/scene/TouchEvent.h"
#include "zintaro/game/settings/AssetsList.h"
#include "zintaro/gameplay/board/events/GameEvent.h"
#include "zintaro/gameplay/board/utils/GameProperties.h"
#include "zintaro/ui/shop/ShopArt.h"
#include "zintaro/utils/GameUtility.h"

namespace zintaro::ui::shop {

namespace {
using gameplay::board::utils::GameProperties;
using platform::scene::TouchEvent;
constexpr const char* PREFIX = "zintaro_coinpack_";
constexpr auto mri = &game::settings::AssetsList::mri;
}  // namespace

BuyCoinsButton::BuyCoinsButton() = default;

BuyCoinsButton::~BuyCoinsButton() = default;

// Store ids count from 1 with two digits, so index 0 gives "zintaro_coinpack_01".
std::string BuyCoinsButton::storeItemIdOf(int index) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%02d", index + 1);
    return PREFIX + std::string(digits);
}

std::string BuyCoinsButton::priceTextOf(double dollars) {
    // The shortest text that reads back as the same number.
    char text[32];
    // For 4.99, one and two digits both give 5, which reads back as another number; three give
    // 4.99 and end the loop. Seventeen digits are enough to tell any two doubles apart.
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, dollars);
        if (std::strtod(text, nullptr) == dollars) break;
    }
    return std::string("$") + text;
}

// There is no range check here or in priceAmount(): both rely on initialize having clamped the
// index.
int BuyCoinsButton::coinValue() const { return GameProperties::HARD_CURRENCY_PURCHASE_VALUES[size_t(_purchaseOptionIndex)]; }

double BuyCoinsButton::priceAmount() const {
    return GameProperties::HARD_CURRENCY_PURCHASE_PRICES[size_t(_purchaseOptionIndex)];
}

void BuyCoinsButton::initialize(core::app::IApplicationContext& context, int index) {
    if (index < 0 || index >= NUM_PACKS) {
        platform::log::error("shop", "there is no coin pack " + std::to_string(index) + "; the nearest one is shown");
        // An index of -1 becomes 0 and one past the end becomes the last pack, so the lookups
        // below get a valid index.
        index = std::clamp(index, 0, NUM_PACKS - 1);
    }
    _purchaseOptionIndex = index;
    _storeItemID = storeItemIdOf(index);
    setName("buyCoinsButton" + std::to_string(index));

    float width = mri(DEFAULT_WIDTH), height = mri(DEFAULT_HEIGHT);
    _button = ShopArt::centredButton(context, "buyCoinsButton_up", "buyCoinsButton_down", "a coin-pack button");
    if (_button) {
        width = _button->upState()->frameWidth();
        height = _button->upState()->frameHeight();
        addChild(_button);
    }
    // From the left: the coin, the coins beside it, the price in the right part.
    const float left = -width / 2, top = -height / 2;
    // Without the coin icon the amount starts at the left margin; with it, one gap to the right of
    // the icon.
    float coinsLeft = left + mri(MARGIN);
    if (auto coin = ShopArt::region(context, "currencyIcon", "a coin-pack button")) {
        auto coinIcon = std::make_shared<platform::scene::Image>(coin);
        coinIcon->setPosition(left + mri(MARGIN), -coin->frameHeight() / 2);
        coinIcon->setTouchable(false);
        addChild(coinIcon);
        coinsLeft = left + mri(MARGIN) + coin->frameWidth() + mri(GAP);
    }
    // The price begins at a fixed share of the width; subtracting half the width converts that to
    // coordinates around the centre. The amount's box ends one gap before this point, so the two
    // boxes do not overlap.
    const float priceLeft = float(width * PRICE_PART - width / 2);
    auto coins = ShopArt::shadowedText(*this, coinsLeft, top, priceLeft - coinsLeft - mri(GAP), height,
                                       utils::GameUtility::addCommas(coinValue()), "berlin-sans-demi-white",
                                       mri(COINS_FONT_SIZE), "left");
    coins.text->setAutoScale(true);
    // The shadow scales like its text; otherwise a long amount would shrink away from its shadow.
    coins.shadow->setAutoScale(true);
    _coinValueText = coins.text;
    // The box runs from the price's left edge to one margin before the button's right edge.
    _realMoneyPriceText = std::make_shared<core::ui::components::textfield::QovTextField>(
        width / 2 - mri(MARGIN) - priceLeft, height, priceTextOf(priceAmount()), "berlin-sans-demi-white",
        mri(PRICE_FONT_SIZE));
    _realMoneyPriceText->setHAlign("right");
    _realMoneyPriceText->setAutoScale(true);
    _realMoneyPriceText->setAlpha(float(PRICE_ALPHA));
    _realMoneyPriceText->setPosition(priceLeft, top);
    _realMoneyPriceText->setTouchable(false);
    addChild(_realMoneyPriceText);

    addEventListener(TouchEvent::TOUCH, this, &BuyCoinsButton::onTouch);
}

void BuyCoinsButton::onTouch(platform::events::Event& event) {
    auto& touch = static_cast<TouchEvent&>(event);
    // Reacts as soon as a finger goes down on the button, not on its release; other touch phases
    // are ignored.
    if (!touch.getTouch(this, platform::scene::TouchPhase::Began)) return;
    gameplay::board::events::GameEvent clicked(gameplay::board::events::GameEvent::BUY_COINS_BUTTON_CLICKED,
                                               platform::data::Value::map({{"button", platform::data::Value::ref(this)}}));
    dispatchEvent(clicked);
}

// Takes back the touch handler that initialize added, before the base class is disposed.
void BuyCoinsButton::dispose() {
    removeEventListener(TouchEvent::TOUCH, this, &BuyCoinsButton::onTouch);
    Sprite::dispose();
}

}  // namespace zintaro::ui::shop
