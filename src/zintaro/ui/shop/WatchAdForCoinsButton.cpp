/*
 * Builds the free-coins offer around the widget's own origin and turns touches on it into one
 * guarded click event. initialize() lays out the button, the texts and the icons, then either
 * starts listening or greys the whole widget. onTouch() checks the time of the last accepted touch
 * before it dispatches, and dispose() takes the listener off again.
 */
#include "zintaro/ui/shop/WatchAdForCoinsButton.h"

#include "core/ui/components/textfield/QovTextField.h"
#include "platform/runtime/Clock.h"
#include "platform/scene/TouchEvent.h"
#include "zintaro/game/settings/AssetsList.h"
#include "zintaro/gameplay/board/events/GameEvent.h"
#include "zintaro/gameplay/board/utils/GameProperties.h"
#include "zintaro/ui/shop/ShopArt.h"

namespace zintaro::ui::shop {

namespace {
using core::ui::components::textfield::QovTextField;
using platform::scene::TouchEvent;
constexpr auto mri = &game::settings::AssetsList::mri;
constexpr const char* WHO = "the watch-ad button";
}  // namespace

WatchAdForCoinsButton::WatchAdForCoinsButton() = default;

WatchAdForCoinsButton::~WatchAdForCoinsButton() = default;

// Call it once per widget: each run adds its children anew. A missing region costs only its own
// picture, and the rest is still laid out.
void WatchAdForCoinsButton::initialize(core::app::IApplicationContext& context, bool isAdAvailable) {
    _available = isAdAvailable;
    _lastClickTime = 0;
    setName("watchAdForCoinsButton");
    // Stands in for the button's size when its region is missing, so the texts still have a box to
    // be placed in.
    float width = mri(180), height = mri(150);
    _button = ShopArt::centredButton(context, "watchAdForCoinsButton_up", "watchAdForCoinsButton_down", WHO);
    if (_button) {
        width = _button->upState()->frameWidth();
        height = _button->upState()->frameHeight();
        addChild(_button);
    }
    const float left = -width / 2, top = -height / 2;

    // The box starts just right of the centre and ends mri(8) short of the right edge: mri(2) +
    // width / 2 - mri(10).
    _headerText = std::make_shared<QovTextField>(width / 2 - mri(10), mri(44), HEADER_TEXT, "berlin-sans-demi-white", mri(32));
    _headerText->setHAlign("right");
    _headerText->setAutoScale(true);
    _headerText->setPosition(mri(2), top + mri(10));
    _headerText->setTouchable(false);
    addChild(_headerText);

    const std::string reward = std::to_string(gameplay::board::utils::GameProperties::HARD_CURRENCY_EARN_FOR_OPT_IN_AD);
    auto coins = ShopArt::shadowedText(*this, left + mri(10), top + mri(4), mri(60), mri(56), reward,
                                       "berlin-sans-demi-white", COINS_FONT_SIZE, "left");
    _coinValueText = coins.text;
    // Size 50 at both sets: in the smaller set's box it is shrunk to fit rather than left out.
    _coinValueText->setAutoScale(true);
    // The shadow must shrink like the text above it, or the two would differ in size.
    coins.shadow->setAutoScale(true);
    if (auto coin = ShopArt::region(context, "currencyIcon", WHO)) {
        _coinIcon = std::make_shared<platform::scene::Image>(coin);
        _coinIcon->setScale(0.87f);
        // Used when the text reports no bounds; otherwise the icon follows the drawn digits, whose
        // bounds are relative to the field.
        float after = left + mri(10) + mri(30);
        if (auto bounds = _coinValueText->textBounds()) after = _coinValueText->x() + bounds->x + bounds->width + mri(2);
        _coinIcon->setPosition(after, top + mri(10));
        _coinIcon->setTouchable(false);
        addChild(_coinIcon);
        // The header keeps clear of the coin: it starts past the icon's right edge
        // and shrinks into what is left of its box.
        const float headerRight = _headerText->x() + _headerText->width();
        const float iconRight = after + _coinIcon->width() + mri(2);
        // The right edge stays put. With a header from 2 to 82 and an icon ending at 30, the
        // header moves to 30 and is 52 wide. An icon ending before the header needs no change, and
        // one ending past it would leave a width of zero or less.
        if (iconRight > _headerText->x() && iconRight < headerRight) {
            _headerText->setX(iconRight);
            _headerText->setWidth(headerRight - iconRight);
        }
    }

    _footerText = std::make_shared<QovTextField>(width - mri(12), mri(40), isAdAvailable ? FOOTER_TEXT : UNAVAILABLE_TEXT,
                                                 "berlin-sans-demi-white", mri(26));
    _footerText->setAlpha(0.8f);
    _footerText->setPosition(left + mri(6), height / 2 - mri(48));
    _footerText->setAutoScale(true);
    _footerText->setTouchable(false);
    addChild(_footerText);

    if (isAdAvailable) {
        if (auto gift = ShopArt::region(context, "adAvailableIcon", WHO)) {
            _adAvailableIcon = std::make_shared<platform::scene::Image>(gift);
            _adAvailableIcon->setPosition(width / 2 + mri(4), -gift->frameHeight() / 2);
            _adAvailableIcon->setTouchable(false);
            addChild(_adAvailableIcon);
        }
        addEventListener(TouchEvent::TOUCH, this, &WatchAdForCoinsButton::onTouch);
        // Remembered so that dispose() removes the listener only if this branch added it.
        _listening = true;
    } else {
        setAlpha(UNAVAILABLE_ALPHA);
        if (_button) {
            _button->setEnabled(false);
            _button->setAlpha(UNAVAILABLE_BUTTON_ALPHA);
        }
    }
}

void WatchAdForCoinsButton::onTouch(platform::events::Event& event) {
    auto& touch = static_cast<TouchEvent&>(event);
    if (!touch.getTouch(this, platform::scene::TouchPhase::Began)) return;
    const int64_t now = platform::runtime::wallClock().nowEpochMs();
    // A wall clock set back before the last tap counts as the guard passed.
    const int64_t since = now - _lastClickTime;
    if (since >= 0 && since < TAP_GUARD_MS) return;
    // Only accepted touches move the stamp: after one at 10000 ms, a touch at 11500 is dropped and
    // one at 12100 passes, being 2100 ms from the first. It is set before the dispatch, so the
    // guard already holds while listeners run.
    _lastClickTime = now;
    gameplay::board::events::GameEvent clicked(gameplay::board::events::GameEvent::WATCH_AD_FOR_COINS_BUTTON_CLICKED,
                                               platform::data::Value::map({{"button", platform::data::Value::ref(this)}}));
    dispatchEvent(clicked);
}

void WatchAdForCoinsButton::dispose() {
    if (_listening) removeEventListener(TouchEvent::TOUCH, this, &WatchAdForCoinsButton::onTouch);
    _listening = false;
    Sprite::dispose();
}

}  // namespace zintaro::ui::shop
