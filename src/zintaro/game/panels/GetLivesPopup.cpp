/*
 * Builds the popup's content once its assets are loaded, then waits for one of three ways out: the
 * close button, a refill that is paid for, or a one-second timer that finds a life back. Each way
 * calls stopListening() and then startHideAnimation(), in that order. A tap on the refill button
 * and the arrival of coins both end in refill(), which either buys at once or opens the coin shop
 * and starts listening for coins. The state they share is _listening, _waitingForCoins and the
 * timer token, and stopListening() clears all three.
 */
#include "zintaro/game/panels/GetLivesPopup.h"

#include <algorithm>

#include "core/app/IApplicationContext.h"
#include "core/eventbus/IQovEventBus.h"
#include "core/panels/panelManager/IPanelManager.h"
#include "core/ui/components/textfield/QovTextField.h"
#include "zintaro/analytics/AnalyticsTags.h"
#include "zintaro/analytics/PageViews.h"
#include "zintaro/game/settings/AssetsList.h"
#include "zintaro/game/settings/DataAccessor.h"
#include "zintaro/game/settings/PanelNames.h"
#include "zintaro/gameplay/board/events/GameEvent.h"
#include "zintaro/gameplay/board/utils/GameProperties.h"
#include "zintaro/ui/shop/CoinsDisplay.h"
#include "zintaro/ui/shop/LivesDisplayBig.h"
#include "zintaro/ui/shop/ShopArt.h"

namespace zintaro::game::panels {

namespace {
using analytics::AnalyticsTags;
using core::ui::components::textfield::QovTextField;
using gameplay::board::events::GameEvent;
using gameplay::board::utils::GameProperties;
using platform::data::Value;
using platform::events::Event;
using settings::DataAccessor;
using zintaro::ui::shop::ShopArt;
constexpr const char* WHO = "the lives popup";
}  // namespace

GetLivesPopup::GetLivesPopup(core::app::IApplicationContext& context) : BasePopup(context) {
    analytics::PageViews::send(context, AnalyticsTags::PAGE_GET_LIVES_POPUP);
}

// Covers a popup destroyed without dispose(), whose interval would still be queued. After
// stopListening() the token is 0 and nothing is done here.
GetLivesPopup::~GetLivesPopup() {
    if (_timerQueue && _gameTimer) _timerQueue->clearTimer(_gameTimer);
}

void GetLivesPopup::assetsLoaded() {
    BasePopup::assetsLoaded();
    buildBack(LAYOUT, &_controls);
    const platform::scene::Rectangle area = backArea();

    // A layout without this control leaves _closeButton null, so every later use of it checks
    // first.
    if (auto it = _controls.find("closeBtn"); it != _controls.end()) {
        _closeButton = it->second;
        makeTextForButton(*_closeButton, "close");
    }

    _headerText = std::make_shared<QovTextField>(area.width, mri(56), HEADER_TEXT, "berlin-sans-demi-yellow", mri(34));
    _headerText->setPosition(area.x, area.y + mri(16));
    _headerText->setTouchable(false);
    _back->addChild(_headerText);

    // In the content layer itself: it takes part in neither the pop-in nor the pop-out.
    _currencyDisplay = std::make_shared<zintaro::ui::shop::CoinsDisplay>(_context, "GetLivesPopup", true, false);
    _contentLayer->addChild(_currencyDisplay);
    positionCurrencyDisplay();

    const float centreX = area.x + area.width / 2;
    _livesDisplayBig = std::make_shared<zintaro::ui::shop::LivesDisplayBig>();
    _livesDisplayBig->initialize(_context);
    _livesDisplayBig->setScale(LIVES_DISPLAY_SCALE);
    _livesDisplayBig->setPosition(centreX, area.y + area.height * 0.36f);
    _back->addChild(_livesDisplayBig);

    _refillLivesButton = ShopArt::centredButton(_context, "buyLivesButton_up", "buyLivesButton_down", WHO);
    if (_refillLivesButton) {
        _refillLivesButton->setName("refillLivesButton");
        // The size of the art before REFILL_SCALE. What is added to the button below is laid out
        // in these unscaled units and grows with the button.
        const float width = _refillLivesButton->upState()->frameWidth(), height = _refillLivesButton->upState()->frameHeight();
        _refillLivesButton->setScale(REFILL_SCALE);
        _refillLivesButton->setPosition(centreX, area.y + area.height * 0.62f);
        _back->addChild(_refillLivesButton);

        // The price at its right over its shadow, the coin just left of the price, and the label
        // at its left in the room the coin leaves. Two lines at most: the label shrinks rather
        // than break inside a word.
        const float priceWidth = mri(50);
        auto price = ShopArt::shadowedText(*_refillLivesButton, width - priceWidth - mri(6), 0, priceWidth, height,
                                           std::to_string(GameProperties::HARD_CURRENCY_COST_FOR_REFILL_LIVES),
                                           "berlin-sans-demi-white", mri(40), "right");
        price.text->setAutoScale(true);
        price.shadow->setAutoScale(true);
        // The right limit for the label: the left edge of the price field, moved further left if a
        // coin is drawn. Without coin art the label simply gets that room.
        float labelRight = width - priceWidth - mri(6);
        if (auto coin = ShopArt::region(_context, "currencyIcon", WHO)) {
            auto coinIcon = std::make_shared<platform::scene::Image>(coin);
            coinIcon->setScale(0.78f);
            float left = price.text->x();
            // The price is right-aligned, so its glyphs start somewhere inside the field. The coin
            // is set against the glyphs where their bounds are known, otherwise against the
            // field's left edge.
            if (auto bounds = price.text->textBounds()) left = price.text->x() + bounds->x;
            coinIcon->setPosition(left - coin->frameWidth() * 0.78f - mri(2), (height - coin->frameHeight() * 0.78f) / 2);
            coinIcon->setTouchable(false);
            _refillLivesButton->addChild(coinIcon);
            labelRight = coinIcon->x() - mri(2);
        }
        // The label starts at 52 and is at most 62 wide. Without a coin, art 170 design pixels
        // wide just allows that: 170 - 50 - 6 - 52 = 62. Narrower art, or a coin, gives a narrower
        // field, and auto scale shrinks the text to it.
        auto refillLabel = std::make_shared<QovTextField>(std::min(mri(62), labelRight - mri(52)), mri(54), REFILL_TEXT,
                                                          "berlin-sans-demi-white", mri(26));
        refillLabel->setHAlign("left");
        refillLabel->setAutoScale(true);
        refillLabel->setPosition(mri(52), (height - mri(54)) / 2);
        refillLabel->setTouchable(false);
        _refillLivesButton->addChild(refillLabel);

        auto* player = DataAccessor::instance().playerData();
        // Decided once, while the popup is built: the gift shows only to a player who is short of
        // coins and can watch an ad for them.
        if (player && player->canWatchOptInAd() && !player->hasEnoughCurrencyToRefillLives()) {
            if (auto gift = ShopArt::region(_context, "adAvailableIcon", WHO)) {
                _adAvailableIcon = std::make_shared<platform::scene::Image>(gift);
                _adAvailableIcon->setAlpha(GIFT_ALPHA);
                _adAvailableIcon->setTouchable(false);
                // The gift is a child of _back, not of the button, so the button's scale has to be
                // applied by hand. With art 200 wide, the button's right edge lies 200 * 1.4 / 2 =
                // 140 right of centreX, and the gift starts 6 design pixels beyond it.
                _adAvailableIcon->setPosition(centreX + width * REFILL_SCALE / 2 + mri(6),
                                              _refillLivesButton->y() - gift->frameHeight() / 2);
                _back->addChild(_adAvailableIcon);
            }
        }
    }

    setScale(float(1.0 / settings::AssetsList::resolutionIndex));
    // refill() refuses to act while this is false, so it goes up together with the listeners.
    _listening = true;
    if (_closeButton) _closeButton->addEventListener(Event::TRIGGERED, this, &GetLivesPopup::onClose);
    if (_refillLivesButton) _refillLivesButton->addEventListener(Event::TRIGGERED, this, &GetLivesPopup::onRefill);
    _timerQueue = &platform::runtime::LoopQueue::main();
    _gameTimer = _timerQueue->setInterval(TIMER_MS, whileAlive([this] { onTimer(); }));
    startShowAnimation();
    onResized();
}

void GetLivesPopup::onResized(Event* event) {
    BasePopup::onResized(event);
    positionCurrencyDisplay();
}

void GetLivesPopup::positionCurrencyDisplay() {
    // There is no display before assetsLoaded() makes one or after dispose() drops it, and a
    // resize may come at such a time.
    if (!_currencyDisplay) return;
    const auto origin = GameProperties::contentOrigin();
    // The origin is added before the conversion, so both parts are in design pixels: an origin of
    // (-20, 0) gives mri(-8) and mri(8).
    _currencyDisplay->setPosition(mri(COINS_X + origin.x), mri(COINS_Y + origin.y));
}

void GetLivesPopup::onTimer() {
    auto* player = DataAccessor::instance().playerData();
    if (!player || player->getNumLivesLeft() <= 0) return;
    // Clears the very interval that is calling, so that no later tick starts the hiding a second
    // time.
    stopListening();
    startHideAnimation();
}

void GetLivesPopup::onClose(Event&) {
    // As the refill does: coins arriving while it drops out buy nothing.
    stopListening();
    startHideAnimation();
}

void GetLivesPopup::onRefill(Event&) { refill(); }

// Reached by a tap or from onCoinsEarned(), which has already checked the balance and so takes the
// buying branch. The page view is sent in both cases, with the balance check as it stood before
// the purchase.
void GetLivesPopup::refill() {
    auto* player = DataAccessor::instance().playerData();
    if (!player || !_listening) return;
    const bool enough = player->hasEnoughCurrencyToRefillLives();
    analytics::PageViews::send(_context, AnalyticsTags::PAGE_REFILL_LIVES_BUTTON_CLICKED,
                               Value::map({{AnalyticsTags::KEY_HAS_ENOUGH_CURRENCY_TO_REFILL_LIVES, enough}}));
    // Holds the popup alive to the end of the method: the purchase and the opening of the shop run
    // other code that may let go of it, and isDisposed() is read afterwards.
    auto keep = shared();
    if (enough) {
        player->buyRefillLives();
        // Disposed during the purchase, the popup has already stopped listening and has nothing
        // left to hide.
        if (isDisposed()) return;
        stopListening();
        startHideAnimation();
        return;
    }
    // The flag keeps a second tap from adding the same listeners again, though the shop is asked
    // for on each tap. They are added before the shop opens and stay until stopListening(), so
    // closing the shop without buying does not end the wait.
    if (auto* bus = eventBus(); bus && !_waitingForCoins) {
        _waitingForCoins = true;
        bus->addSceneEventListener(GameEvent::PLAYER_JUST_EARNED_CURRENCY_FROM_PURCHASE, this, &GetLivesPopup::onCoinsEarned);
        bus->addSceneEventListener(GameEvent::PLAYER_JUST_EARNED_CURRENCY_FROM_OPT_IN_AD, this, &GetLivesPopup::onCoinsEarned);
    }
    if (auto* panels = _context.getRealization<core::panels::panelManager::IPanelManager>())
        panels->open(settings::PanelNames::GET_COINS_POPUP);
    if (isDisposed()) return;
    if (_adAvailableIcon) _adAvailableIcon->setVisible(false);
}

void GetLivesPopup::onCoinsEarned(Event&) {
    auto* player = DataAccessor::instance().playerData();
    // A gain that is too small leaves the listeners on. At a price of 99, a balance of 60 raised
    // by 20 to 80 keeps waiting, and the next 20 make it 100 and buy the refill.
    if (player && player->hasEnoughCurrencyToRefillLives()) refill();
}

// May be called repeatedly: each flag is lowered as its listeners go, and the token is set to 0.
// The two flags are separate because the coin listeners exist only after a refill that fell short.
void GetLivesPopup::stopListening() {
    if (_listening) {
        _listening = false;
        if (_closeButton) _closeButton->removeEventListener(Event::TRIGGERED, this, &GetLivesPopup::onClose);
        if (_refillLivesButton) _refillLivesButton->removeEventListener(Event::TRIGGERED, this, &GetLivesPopup::onRefill);
    }
    if (_waitingForCoins) {
        _waitingForCoins = false;
        if (auto* bus = eventBus()) {
            bus->removeSceneEventListener(GameEvent::PLAYER_JUST_EARNED_CURRENCY_FROM_PURCHASE, this, &GetLivesPopup::onCoinsEarned);
            bus->removeSceneEventListener(GameEvent::PLAYER_JUST_EARNED_CURRENCY_FROM_OPT_IN_AD, this, &GetLivesPopup::onCoinsEarned);
        }
    }
    if (_timerQueue && _gameTimer) _timerQueue->clearTimer(_gameTimer);
    _gameTimer = 0;
}

void GetLivesPopup::dispose() {
    if (isDisposed()) return;
    // Must come before the resets below, since it needs both buttons to take its listeners off
    // them.
    stopListening();
    _currencyDisplay.reset();
    _livesDisplayBig.reset();
    _refillLivesButton.reset();
    _adAvailableIcon.reset();
    _closeButton.reset();
    BasePopup::dispose();
}

}  // namespace zintaro::game::panels
