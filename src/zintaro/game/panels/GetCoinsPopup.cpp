/*
 * Sells coin packs and offers a rewarded ad for coins, closing itself once either has paid out. A
 * tap on a pack records its product id in _pendingPurchase and sends a request over the bus; the
 * answer comes back as a bus event, which isOwnOutcome() matches against that id before the popup
 * hides or unlocks the packs. The ad runs through the mediator and a RewardedAdWatch, whose
 * callback also ends in startHideAnimation(). Button listeners go when hiding starts, while the
 * purchase listeners stay until dispose().
 */
#include "zintaro/game/panels/GetCoinsPopup.h"

#include "core/ads/IAdMediator.h"
#include "core/app/IApplicationContext.h"
#include "core/eventbus/IQovEventBus.h"
#include "core/ui/components/textfield/QovTextField.h"
#include "platform/log/Log.h"
#include "zintaro/analytics/AnalyticsTags.h"
#include "zintaro/analytics/PageViews.h"
#include "zintaro/game/settings/AssetsList.h"
#include "zintaro/game/settings/DataAccessor.h"
#include "zintaro/gameplay/board/events/GameEvent.h"
#include "zintaro/gameplay/board/utils/GameProperties.h"
#include "zintaro/ui/shop/BuyCoinsButton.h"
#include "zintaro/ui/shop/CoinsDisplay.h"
#include "zintaro/ui/shop/RewardedAdWatch.h"
#include "zintaro/ui/shop/ShopArt.h"
#include "zintaro/ui/shop/WatchAdForCoinsButton.h"
#include "zintaro/utils/GameRandom.h"
#include "zintaro/utils/GameUtility.h"

namespace zintaro::game::panels {

namespace {
using analytics::AnalyticsTags;
using analytics::PageViews;
using gameplay::board::events::GameEvent;
using gameplay::board::utils::GameProperties;
using platform::data::Value;
using platform::events::Event;
using settings::DataAccessor;
using zintaro::ui::shop::BuyCoinsButton;
using zintaro::ui::shop::WatchAdForCoinsButton;

// Coins reported with the page views; 0 when there is no player data.
int balance() {
    auto* player = DataAccessor::instance().playerData();
    return player ? player->numCurrency() : 0;
}
}  // namespace

GetCoinsPopup::GetCoinsPopup(core::app::IApplicationContext& context) : BasePopup(context) {
    // May be null; onWatchAdClicked() tests it before asking for an ad.
    _adMediator = DataAccessor::instance().adMediator();
    PageViews::send(context, AnalyticsTags::PAGE_GET_COINS_POPUP);
}

GetCoinsPopup::~GetCoinsPopup() {
    // The watch's callback captures a raw pointer to this popup, so it is detached before the
    // popup goes.
    if (_adWatch) _adWatch->detach();
}

// The range is tested before the cast, as a negative index would turn into a huge size_t. The
// result is also null before assetsLoaded() and after dispose().
zintaro::ui::shop::BuyCoinsButton* GetCoinsPopup::buyCoinsButton(int index) const {
    return index >= 0 && index < NUM_BUY_BUTTONS ? _buyCoinsButtons[size_t(index)].get() : nullptr;
}

void GetCoinsPopup::assetsLoaded() {
    BasePopup::assetsLoaded();
    buildBack(LAYOUT, &_controls);
    const platform::scene::Rectangle area = backArea();

    // A layout without this control leaves _closeButton null, which listenToButtons() allows for.
    if (auto it = _controls.find("closeBtn"); it != _controls.end()) {
        _closeButton = it->second;
        makeTextForButton(*_closeButton, "close");
    }

    _headerText = std::make_shared<core::ui::components::textfield::QovTextField>(
        area.width, mri(48), HEADER_TEXT, "berlin-sans-demi-yellow", mri(HEADER_SIZE));
    _headerText->setPosition(area.x, area.y + mri(10));
    _headerText->setTouchable(false);
    _back->addChild(_headerText);

    _currencyDisplay = std::make_shared<zintaro::ui::shop::CoinsDisplay>(_context, "GetCoinsPopup", false);
    _currencyDisplay->setPosition(area.x + mri(18), area.y + mri(56));
    _back->addChild(_currencyDisplay);

    // The packs, index 0 at the top, and the ad button below the last: one column, centred.
    const double centreX = area.x + area.width / 2;
    // Running top edge of the column, moved down by stack() after each button; the order of the
    // calls is therefore the order on screen.
    double top = area.y + area.height * FIRST_ROW;
    const auto stack = [&](platform::scene::DisplayObject& button) {
        button.setScale(BUTTON_SCALE);
        const auto own = button.getBounds(&button);
        // A button's own bounds may start above its origin, so that part is taken off to land its
        // visible top on the running edge. With top 100, own.y -30, height 60 and a scale of 0.5,
        // y becomes 115 and the button spans 100 to 130; the next starts a gap below 130.
        button.setPosition(float(centreX), float(top - own.y * BUTTON_SCALE));
        top += own.height * BUTTON_SCALE + mri(GAP);
        _back->addChild(button.shared());
    };
    for (int i = 0; i < NUM_BUY_BUTTONS; ++i) {
        auto button = std::make_shared<BuyCoinsButton>();
        button->initialize(_context, i);
        stack(*button);
        _buyCoinsButtons[size_t(i)] = button;
    }

    auto* player = DataAccessor::instance().playerData();
    _watchAdForCoinsButton = std::make_shared<WatchAdForCoinsButton>();
    // Without player data the button is initialized with false.
    _watchAdForCoinsButton->initialize(_context, player && player->canWatchOptInAd());
    stack(*_watchAdForCoinsButton);

    // The sticker is cosmetic: its draw never moves the rules' stream.
    const bool mostPopular = utils::GameRandom::cosmetic().next01() < 0.5;
    // A draw of 0.3 puts the most-popular sticker on pack 1, one of 0.7 the best-value sticker on
    // pack 2. Both indices must stay below NUM_BUY_BUTTONS. The choice is kept even when the
    // texture is missing.
    _stickerPack = mostPopular ? 1 : 2;
    if (auto texture = zintaro::ui::shop::ShopArt::region(_context, mostPopular ? "mostPopularSticker" : "bestValueSticker",
                                                          "the coin shop")) {
        _calloutSticker = std::make_shared<platform::scene::Image>(texture);
        // Askew across the pack's left end, clear of its coins.
        const auto& pack = *_buyCoinsButtons[size_t(_stickerPack)];
        // Measured in the space of _back, where the sticker is added too; the pack must already be
        // stacked there.
        const auto bounds = pack.getBounds(_back.get());
        _calloutSticker->setPivotX(texture->frameWidth() / 2);
        _calloutSticker->setPivotY(texture->frameHeight() / 2);
        _calloutSticker->setScale(STICKER_SCALE);
        _calloutSticker->setRotation(STICKER_ROTATION);
        _calloutSticker->setPosition(bounds.x + mri(STICKER_INSET), bounds.y + mri(STICKER_INSET));
        _calloutSticker->setTouchable(false);
        _back->addChild(_calloutSticker);
    }

    // The pieces above are laid out in texture-resolution units, and this brings the whole popup
    // back to 1x: an index of 2 gives a scale of 0.5.
    setScale(float(1.0 / settings::AssetsList::resolutionIndex));
    listenToButtons(true);
    listenToServices(true);
    startShowAnimation();
    onResized();
}

// The flag makes a repeated call harmless: hiding switches the listeners off, and dispose() does
// so again without effect. The buttons must exist before the first call with true, since missing
// ones are skipped and not caught up on later.
void GetCoinsPopup::listenToButtons(bool on) {
    if (on == _buttonsHeard) return;
    _buttonsHeard = on;
    if (_closeButton) {
        if (on) _closeButton->addEventListener(Event::TRIGGERED, this, &GetCoinsPopup::onClose);
        else _closeButton->removeEventListener(Event::TRIGGERED, this, &GetCoinsPopup::onClose);
    }
    if (_watchAdForCoinsButton) {
        if (on)
            _watchAdForCoinsButton->addEventListener(GameEvent::WATCH_AD_FOR_COINS_BUTTON_CLICKED, this,
                                                     &GetCoinsPopup::onWatchAdClicked);
        else
            _watchAdForCoinsButton->removeEventListener(GameEvent::WATCH_AD_FOR_COINS_BUTTON_CLICKED, this,
                                                        &GetCoinsPopup::onWatchAdClicked);
    }
    for (auto& button : _buyCoinsButtons) {
        if (!button) continue;
        if (on) button->addEventListener(GameEvent::BUY_COINS_BUTTON_CLICKED, this, &GetCoinsPopup::onBuyCoinsClicked);
        else button->removeEventListener(GameEvent::BUY_COINS_BUTTON_CLICKED, this, &GetCoinsPopup::onBuyCoinsClicked);
    }
}

void GetCoinsPopup::listenToServices(bool on) {
    auto* bus = eventBus();
    // Without a bus the flag stays as it is, so it records only listeners that were really added.
    if (on == _servicesHeard || !bus) return;
    _servicesHeard = on;
    struct Wire {
        std::string_view type;
        void (GetCoinsPopup::*handler)(Event&);
    };
    // A cancelled purchase shares the failure handler, as both only unlock the packs again.
    for (const Wire& w : {Wire{BUY_ITEM_CONFIRMED, &GetCoinsPopup::onPurchaseConfirmed},
                          Wire{BUY_ITEM_FAILED, &GetCoinsPopup::onPurchaseFailed},
                          Wire{BUY_ITEM_CANCELED, &GetCoinsPopup::onPurchaseFailed}}) {
        if (on) bus->addSceneEventListener(w.type, this, w.handler);
        else bus->removeSceneEventListener(w.type, this, w.handler);
    }
}

void GetCoinsPopup::setPacksTouchable(bool on) {
    for (auto& button : _buyCoinsButtons)
        if (button) button->setTouchable(on);
}

void GetCoinsPopup::onBuyCoinsClicked(Event& event) {
    auto* button = event.data()["button"].as<BuyCoinsButton>();
    // One purchase at a time: a second tap is dropped while an answer is awaited or the popup is
    // hiding.
    if (!button || _pendingPurchase || isHiding()) return;
    const std::string id = button->storeItemID();
    setPacksTouchable(false);
    // The overlay is optional. Without its texture the purchase still goes ahead, and the packs
    // are locked by the call above.
    if (auto texture = zintaro::ui::shop::ShopArt::region(_context, "whiteSquare32", "the coin shop's purchase overlay")) {
        _topScrim = utils::GameUtility::scrimImage(texture, GameProperties::ScrimDimensions.x, GameProperties::ScrimDimensions.y);
        _topScrim->setAlpha(float(OVERLAY_ALPHA));
        _topScrim->setName("purchaseOverlay");
        addChild(_topScrim);
    }
    PageViews::send(_context, AnalyticsTags::PAGE_BUY_COINS_BUTTON_CLICKED,
                    Value::map({{AnalyticsTags::KEY_ITEM_ID, id}, {AnalyticsTags::KEY_NUM_PLAYER_CURRENCY, balance()}}));
    // Set before the request: without billing the answer comes within it.
    _pendingPurchase = id;
    // The answer may arrive inside the dispatch and start the hiding, so the popup is held until
    // the method returns.
    auto keep = shared();
    Event request(PURCHASE_ITEM_REQUESTED, false, Value::map({{"id", id}}));
    if (auto* bus = eventBus()) bus->dispatchEvent(request);
}

// Decides whether a purchase event answers this popup's request. With "a" pending, a confirmation
// for "b" is ignored, one for "a" counts unless it is marked recovered, and a failure counts for
// "a" or with no id at all. With nothing pending, no event counts.
bool GetCoinsPopup::isOwnOutcome(const Value& data, bool failure) const {
    if (!_pendingPurchase) return false;
    const Value& id = data["id"];
    // A purchase that could not reach the store at all fails without a product id.
    if (id.isNull()) return failure;
    if (!id.isString() || id.str() != *_pendingPurchase) return false;
    // A purchase found completed at start is none the popup asked for.
    return failure || !data["recovered"].asBool();
}

void GetCoinsPopup::onPurchaseConfirmed(Event& event) {
    if (!isOwnOutcome(event.data(), false)) return;
    // Cleared first, so a repeated confirmation is no longer taken as this popup's own.
    _pendingPurchase.reset();
    // The overlay stays until the popup is gone.
    startHideAnimation();
}

void GetCoinsPopup::onPurchaseFailed(Event& event) {
    if (!isOwnOutcome(event.data(), true)) return;
    // Clearing the id and unlocking the packs belong together: onBuyCoinsClicked() refuses taps
    // while an id is pending.
    _pendingPurchase.reset();
    setPacksTouchable(true);
    removeTopScrim();
}

void GetCoinsPopup::removeTopScrim() {
    if (!_topScrim) return;
    // Taken off the display tree before the pointer is dropped, as the parent holds the overlay
    // too. The next purchase makes a new one.
    _topScrim->removeFromParent(true);
    _topScrim.reset();
}

void GetCoinsPopup::onWatchAdClicked(Event&) {
    if (isHiding()) return;
    // Sent for the tap itself, before it is known whether an ad can be shown.
    PageViews::send(_context, AnalyticsTags::PAGE_WATCH_AD_FOR_COINS_BUTTON_CLICKED,
                    Value::map({{AnalyticsTags::KEY_NUM_PLAYER_CURRENCY, balance()}}));
    if (!_adMediator) return;
    auto keep = shared();
    // When no ad is shown the popup stays open and unchanged.
    if (!_adMediator->showAd(_adMediator->optInAd())) return;
    // The ad is shown: its reward is paid even if the popup is gone by then.
    _adWatch = zintaro::ui::shop::RewardedAdWatch::begin(_context, [this] { onAdPaid(); });
    // Showing the ad can close the popup within the call. dispose() has then already run without
    // this watch, so it is detached here.
    if (isDisposed()) _adWatch->detach();
}

// States other than these two, and having no watch at all, are reported as None;
// didPlayerWatchAd() tells whether the ad was watched.
GetCoinsPopup::AdState GetCoinsPopup::adState() const {
    if (!_adWatch) return AdState::None;
    switch (_adWatch->state()) {
        case zintaro::ui::shop::RewardedAdWatch::State::Showing: return AdState::Showing;
        case zintaro::ui::shop::RewardedAdWatch::State::StoppedUnpaid: return AdState::StoppedUnpaid;
        default: return AdState::None;
    }
}

bool GetCoinsPopup::didPlayerWatchAd() const { return _adWatch && _adWatch->watched(); }

void GetCoinsPopup::onAdPaid() {
    auto keep = shared();
    if (isDisposed()) return;
    startHideAnimation();
}

void GetCoinsPopup::onClose(Event&) { startHideAnimation(); }

// Shared end of the close button, a confirmed purchase and a paid ad. The guard lets the close
// event go out once, and since its listeners may dispose the popup, that is tested again before
// the animation. Buttons are unhooked first, so taps during the animation do nothing.
void GetCoinsPopup::startHideAnimation() {
    if (isHiding() || isDisposed()) return;
    auto keep = shared();
    if (auto* bus = eventBus()) bus->dispatchSceneEventWith(GameEvent::ON_CLOSE_GET_COINS_POPUP);
    if (isDisposed()) return;
    listenToButtons(false);
    BasePopup::startHideAnimation();
}

void GetCoinsPopup::dispose() {
    if (isDisposed()) return;
    // An ad still on when the popup goes (closed by name) leaves no sound
    // paused, and is still paid once its reward is confirmed.
    if (_adWatch) _adWatch->detach();
    // Listeners are removed while the button pointers are still set, since listenToButtons() skips
    // null ones. The base class's dispose comes last.
    listenToButtons(false);
    listenToServices(false);
    _topScrim.reset();
    _calloutSticker.reset();
    _watchAdForCoinsButton.reset();
    for (auto& button : _buyCoinsButtons) button.reset();
    _currencyDisplay.reset();
    _closeButton.reset();
    _headerText.reset();
    BasePopup::dispose();
}

}  // namespace zintaro::game::panels
