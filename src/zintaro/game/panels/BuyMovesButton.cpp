/*
 * Draws an offer of extra moves and turns a tap into a purchase attempt on the scene event bus.
 * attempt disables the button and dispatches; the answer returns through the outcome listeners,
 * which either end the offer or enable the button again. The coin listeners join at the first
 * attempt, so a later gain can repeat it without a tap. Each listener set has a flag for whether
 * it is registered, and both dispose and the destructor switch the sets off.
 */
#include "zintaro/game/panels/BuyMovesButton.h"

#include <string>

#include "core/app/IApplicationContext.h"
#include "core/assets/textureManager/ITextureManager.h"
#include "core/eventbus/IQovEventBus.h"
#include "core/sounds/ISoundManager.h"
#include "core/ui/components/textfield/QovTextField.h"
#include "platform/log/Log.h"
#include "zintaro/game/settings/DataAccessor.h"
#include "zintaro/gameplay/board/events/GameEvent.h"
#include "zintaro/gameplay/view/gui/HudSpace.h"
#include "zintaro/utils/GameUtility.h"

namespace zintaro::game::panels {

using ::core::ui::components::textfield::QovTextField;
using gameplay::board::events::GameEvent;
using gameplay::view::gui::HudSpace;
using platform::events::Event;

namespace {
constexpr std::string_view LOG = "panels";
constexpr const char* FONT = "berlin-sans-demi-white";
// Design units, left to right on the button.
constexpr double TITLE_LEFT = 12, TITLE_WIDTH = 115, TITLE_HEIGHT = 45, TITLE_SIZE = 36;
constexpr double PRICE_WIDTH = 50, PRICE_HEIGHT = 50, PRICE_SIZE = 26, COIN_GAP = 2;
// A plain factor on the coin's image, so unlike the lengths above it does not go through
// HudSpace::mri.
constexpr float COIN_SCALE = 0.7f;
}  // namespace

BuyMovesButton::BuyMovesButton(::core::app::IApplicationContext& context, int count, int price)
    : _eventBus(context.getRealization<::core::eventbus::IQovEventBus>()),
      _soundManager(context.getRealization<::core::sounds::ISoundManager>()),
      _count(count),
      _price(price) {
    setName("buyMovesButton");
    auto* textures = context.getRealization<::core::assets::textureManager::ITextureManager>();
    auto up = textures ? textures->getTextureInAtlas("paybutton") : nullptr;
    // The object still exists after this return, but without button, texts or listeners: the
    // accessors give null and attempt does nothing.
    if (!up) {
        platform::log::error(LOG, "the region \"paybutton\" is in no loaded atlas: no extra-moves offer");
        return;
    }
    // textures cannot be null here, because a non-null up could only come from it.
    _button = std::make_shared<platform::scene::Button>(up, "", textures->getTextureInAtlas("paybutton_hover"));
    addChild(_button);
    const float height = _button->height();

    _title = std::make_shared<QovTextField>(HudSpace::mri(TITLE_WIDTH), HudSpace::mri(TITLE_HEIGHT),
                                            "+" + std::to_string(_count) + " moves!", FONT, HudSpace::mri(TITLE_SIZE));
    // The field's width is fixed while the count may have more digits, so this text is fitted to
    // it; the price keeps its font size.
    zintaro::utils::GameUtility::autosizeTexts(*_title);
    _title->setHAlign("left");
    _title->setVAlign("center");
    _title->setTouchable(false);
    _title->setPosition(HudSpace::mri(TITLE_LEFT), (height - HudSpace::mri(TITLE_HEIGHT)) / 2);
    _button->addChild(_title);

    _priceText = std::make_shared<QovTextField>(HudSpace::mri(PRICE_WIDTH), HudSpace::mri(PRICE_HEIGHT),
                                                std::to_string(_price), FONT, HudSpace::mri(PRICE_SIZE));
    _priceText->setHAlign("right");
    _priceText->setVAlign("center");
    _priceText->setTouchable(false);
    // Each part starts from the one before it. In design units the title is at 12, the price at 12
    // + 115 = 127 and the coin at 127 + 50 + 2 = 179. The price is right-aligned, so its last
    // digit stays next to the coin whatever its length.
    _priceText->setPosition(_title->x() + HudSpace::mri(TITLE_WIDTH), (height - HudSpace::mri(PRICE_HEIGHT)) / 2);
    _button->addChild(_priceText);

    // The offer works without the icon, so a missing region is not logged and _coin stays null.
    if (auto coin = textures->getTextureInAtlas("currencyIcon")) {
        _coin = std::make_shared<platform::scene::Image>(coin);
        _coin->setScale(COIN_SCALE);
        _coin->setTouchable(false);
        _coin->setPosition(_priceText->x() + HudSpace::mri(PRICE_WIDTH + COIN_GAP), (height - _coin->height()) / 2);
        _button->addChild(_coin);
    }

    _button->addEventListener(Event::TRIGGERED, this, &BuyMovesButton::onTriggered);
    listenToOutcomes(true);
}

BuyMovesButton::~BuyMovesButton() {
    // Covers an object destroyed without dispose. After dispose _eventBus is null and both calls
    // return at once.
    listenToOutcomes(false);
    listenToCoins(false);
}

void BuyMovesButton::listenToOutcomes(bool on) {
    // Acts only on a real change, so a pair of listeners is not added twice, and is removed only
    // if it was added.
    if (!_eventBus || on == _outcomes) return;
    _outcomes = on;
    if (on) {
        _eventBus->addSceneEventListener(GameEvent::EXTRA_MOVES_BUY_SUCCESS, this, &BuyMovesButton::onBuySuccess);
        _eventBus->addSceneEventListener(GameEvent::EXTRA_MOVES_BUY_FAILED, this, &BuyMovesButton::onBuyFailed);
    } else {
        _eventBus->removeSceneEventListener(GameEvent::EXTRA_MOVES_BUY_SUCCESS, this, &BuyMovesButton::onBuySuccess);
        _eventBus->removeSceneEventListener(GameEvent::EXTRA_MOVES_BUY_FAILED, this, &BuyMovesButton::onBuyFailed);
    }
}

void BuyMovesButton::listenToCoins(bool on) {
    if (!_eventBus || on == _coins) return;
    _coins = on;
    if (on) {
        _eventBus->addSceneEventListener(GameEvent::PLAYER_JUST_EARNED_CURRENCY_FROM_PURCHASE, this,
                                         &BuyMovesButton::onCoinsEarned);
        _eventBus->addSceneEventListener(GameEvent::PLAYER_JUST_EARNED_CURRENCY_FROM_OPT_IN_AD, this,
                                         &BuyMovesButton::onCoinsEarned);
    } else {
        _eventBus->removeSceneEventListener(GameEvent::PLAYER_JUST_EARNED_CURRENCY_FROM_PURCHASE, this,
                                            &BuyMovesButton::onCoinsEarned);
        _eventBus->removeSceneEventListener(GameEvent::PLAYER_JUST_EARNED_CURRENCY_FROM_OPT_IN_AD, this,
                                            &BuyMovesButton::onCoinsEarned);
    }
}

void BuyMovesButton::onTriggered(Event&) { attempt(); }

void BuyMovesButton::attempt() {
    if (isDisposed() || _bought || !_button) return;
    // Must come before the dispatch: a failure can be answered within it and enables the button,
    // which a later disable would undo.
    _button->setEnabled(false);
    // Also before the dispatch, so coins earned while it runs are heard. Further attempts find the
    // flag set and add nothing.
    listenToCoins(true);
    if (_soundManager) _soundManager->playSound(CLICK_SOUND);
    if (_eventBus) _eventBus->dispatchSceneEventWith(GameEvent::BUY_EXTRA_MOVES_ATTEMPT);
}

void BuyMovesButton::onBuySuccess(Event&) {
    if (isDisposed()) return;
    // The offer is taken: nothing buys the moves a second time.
    _bought = true;
    // No coin gain may start another attempt now. The button stays disabled, since onBuyFailed
    // does nothing once _bought is set.
    listenToCoins(false);
}

void BuyMovesButton::onBuyFailed(Event&) {
    // A failure event that arrives after a success must not reopen the offer, hence the test of
    // _bought.
    if (isDisposed() || _bought || !_button) return;
    _button->setEnabled(true);
}

void BuyMovesButton::onCoinsEarned(Event&) {
    if (isDisposed() || _bought || !visible()) return;
    auto* player = settings::DataAccessor::instance().playerData();
    // At a price of 900, a purse of 899 changes nothing and the listeners wait for the next gain,
    // while 900 starts an attempt. Without player data nothing is bought.
    if (player && player->numCurrency() >= _price) attempt();
}

void BuyMovesButton::dispose() {
    if (isDisposed()) return;
    // Has to run before _eventBus is cleared below, because without a bus these functions return
    // before removing anything.
    listenToOutcomes(false);
    listenToCoins(false);
    if (_button) {
        _button->removeEventListener(Event::TRIGGERED, this, &BuyMovesButton::onTriggered);
        _button->removeFromParent(true);
    }
    // The texts and the coin are children of the button, so these resets only drop this object's
    // own references to them.
    _button.reset();
    _title.reset();
    _priceText.reset();
    _coin.reset();
    _eventBus = nullptr;
    _soundManager = nullptr;
    Sprite::dispose();
}

}  // namespace zintaro::game::panels
