#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/ui/guiSystem/IGuiBuilder.h"
#include "zintaro/game/panels/BasePopup.h"
#include "zintaro/ui/shop/RewardedAdWatch.h"

namespace core::ads {
class IAdMediator;
}
namespace core::ui::components::textfield {
class QovTextField;
}
namespace zintaro::ui::shop {
class BuyCoinsButton;
class CoinsDisplay;
class WatchAdForCoinsButton;
}  // namespace zintaro::ui::shop

namespace zintaro::game::panels {

// "GetCoinsPopup", the coin shop's window: four coin packs for real money, 20
// free coins for a rewarded ad when one is ready, the balance at its top.
//
// A pack asks the purchase director for the purchase and waits behind a dark
// overlay for the outcome of that purchase of that pack: confirmed, it drops
// out (the coin shop credits the coins); failed or cancelled, the packs take
// touches again. Outcomes of other purchases (an earlier one, one completed at
// start) leave it as it is, and a purchase without outcome keeps the overlay.
//
// The ad button shows the rewarded ad through the ad mediator, with the game's
// sounds paused. A RewardedAdWatch follows the popup's own ad (no other): a
// click or a confirmed reward makes the ad count as watched, and the ad's stop
// then pays 20 coins once and drops the popup out; a reward that is confirmed
// after the ad stopped unwatched still pays. A popup closed while its ad is on
// gives the sounds back, and the reward is still paid when it is confirmed.
class GetCoinsPopup : public BasePopup {
public:
    static constexpr int NUM_BUY_BUTTONS = 4;
    static constexpr const char* LAYOUT = "get_coins_popup.xml";
    static constexpr const char* HEADER_TEXT = "Get Coins!";
    static constexpr double HEADER_SIZE = 30;
    static constexpr float BUTTON_SCALE = 0.75f;
    static constexpr double FIRST_ROW = 0.19;  // of the body's height
    static constexpr double GAP = 8;           // between the stacked buttons, design pixels
    static constexpr double OVERLAY_ALPHA = 0.5;
    static constexpr float STICKER_SCALE = 0.7f;
    static constexpr float STICKER_ROTATION = -0.4f;
    static constexpr float STICKER_INSET = 4;  // its centre from the pack's upper left corner

    // The purchase director's outcomes (scene channel) and the ad mediator's
    // events (general channel) the popup hears.
    static constexpr std::string_view BUY_ITEM_CONFIRMED = "BUY_COINS_FOR_REAL_MONEY_CONFIRMED";
    static constexpr std::string_view BUY_ITEM_FAILED = "BUY_COINS_FOR_REAL_MONEY_FAILED";
    static constexpr std::string_view BUY_ITEM_CANCELED = "BUY_COINS_FOR_REAL_MONEY_CANCELED";
    static constexpr std::string_view PURCHASE_ITEM_REQUESTED = "purchaseEvent.purchaseItemRequested";
    static constexpr std::string_view AD_CLICKED = zintaro::ui::shop::RewardedAdWatch::AD_CLICKED;
    static constexpr std::string_view AD_FAILED = zintaro::ui::shop::RewardedAdWatch::AD_FAILED;
    static constexpr std::string_view AD_STOPPED = zintaro::ui::shop::RewardedAdWatch::AD_STOPPED;
    static constexpr std::string_view AD_REWARD_CONFIRMED = zintaro::ui::shop::RewardedAdWatch::AD_REWARD_CONFIRMED;

    // Where the popup's own rewarded ad is: none asked for (or done with),
    // on screen, or stopped before a reward was confirmed (a late confirmation
    // still pays).
    enum class AdState { None, Showing, StoppedUnpaid };

    explicit GetCoinsPopup(core::app::IApplicationContext& context);
    ~GetCoinsPopup() override;

    // Resumes the sounds when its ad still holds them paused (the ad's watch
    // goes on alone), removes every listener, then the popup base's disposal.
    void dispose() override;

    zintaro::ui::shop::BuyCoinsButton* buyCoinsButton(int index) const;
    zintaro::ui::shop::WatchAdForCoinsButton* watchAdForCoinsButton() const { return _watchAdForCoinsButton.get(); }
    zintaro::ui::shop::CoinsDisplay* currencyDisplay() const { return _currencyDisplay.get(); }
    core::ui::components::textfield::QovTextField* headerText() const { return _headerText.get(); }
    platform::scene::Image* calloutSticker() const { return _calloutSticker.get(); }
    // Which pack the sticker marks (1 or 2), -1 without one.
    int stickerPack() const { return _stickerPack; }
    platform::scene::Image* topScrim() const { return _topScrim.get(); }
    const std::optional<std::string>& pendingPurchase() const { return _pendingPurchase; }
    AdState adState() const;
    bool didPlayerWatchAd() const;

protected:
    void assetsLoaded() override;
    // Announces "onCloseGetCoinsPopup", stops listening to its buttons, then drops out.
    void startHideAnimation() override;

private:
    void onBuyCoinsClicked(platform::events::Event& event);
    void onWatchAdClicked(platform::events::Event& event);
    void onClose(platform::events::Event& event);
    void onPurchaseConfirmed(platform::events::Event& event);
    void onPurchaseFailed(platform::events::Event& event);
    // The reward of the popup's ad was paid: it drops out.
    void onAdPaid();
    bool isOwnOutcome(const platform::data::Value& data, bool failure) const;
    void setPacksTouchable(bool on);
    void removeTopScrim();
    void listenToButtons(bool on);
    void listenToServices(bool on);

    core::ads::IAdMediator* _adMediator = nullptr;
    core::ui::guiSystem::ControlDictionary _controls;
    std::shared_ptr<core::ui::components::textfield::QovTextField> _headerText;
    std::shared_ptr<core::ui::guiSystem::Control> _closeButton;
    std::shared_ptr<zintaro::ui::shop::CoinsDisplay> _currencyDisplay;
    std::array<std::shared_ptr<zintaro::ui::shop::BuyCoinsButton>, NUM_BUY_BUTTONS> _buyCoinsButtons;
    std::shared_ptr<zintaro::ui::shop::WatchAdForCoinsButton> _watchAdForCoinsButton;
    std::shared_ptr<platform::scene::Image> _calloutSticker;
    std::shared_ptr<platform::scene::Image> _topScrim;
    int _stickerPack = -1;
    std::optional<std::string> _pendingPurchase;
    std::shared_ptr<zintaro::ui::shop::RewardedAdWatch> _adWatch;
    bool _buttonsHeard = false;
    bool _servicesHeard = false;
};

}  // namespace zintaro::game::panels
