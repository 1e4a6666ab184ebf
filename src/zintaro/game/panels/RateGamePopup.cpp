/*
 * Builds and times the rate-game popup, and opens the store page through a link made from
 * process-wide settings. Once the assets are loaded, the content is built fully transparent, a
 * delayed call starts the pop-in, and a second one lets the buttons answer. That flag gates both
 * handlers and is cleared as soon as hiding or rating starts, so one press decides. The delayed
 * calls also check that the popup is alive and not hiding.
 */
#include "zintaro/game/panels/RateGamePopup.h"

#include <cctype>

#include "core/app/IApplicationContext.h"
#include "core/ui/components/textfield/QovTextField.h"
#include "platform/log/Log.h"
#include "platform/runtime/PlayEvents.h"
#include "platform/runtime/UrlOpener.h"
#include "platform/tween/Juggler.h"
#include "util/PercentCoding.h"
#include "zintaro/analytics/AnalyticsTags.h"
#include "zintaro/analytics/PageViews.h"
#include "zintaro/game/settings/AssetsList.h"
#include "zintaro/ui/shop/ShopArt.h"

namespace zintaro::game::panels {

namespace {
using analytics::AnalyticsTags;
using platform::events::Event;
using platform::tween::Ease;
using platform::tween::Juggler;
using zintaro::ui::shop::ShopArt;
constexpr const char* WHO = "the rate-game popup";

// Shared by all popups of the process and filled with defaults until configure is called. An empty
// opener means links go through the configured program.
struct StoreLinkSettings {
    std::string host = RateGamePopup::DEFAULT_STORE_PAGE_HOST;
    std::string packageId = RateGamePopup::DEFAULT_APP_PACKAGE_ID;
    std::string program = RateGamePopup::DEFAULT_LINK_OPENER;
    RateGamePopup::LinkOpener opener;
};
StoreLinkSettings& linkSettings() {
    static StoreLinkSettings s;
    return s;
}
}  // namespace

RateGamePopup::RateGamePopup(core::app::IApplicationContext& context) : BasePopup(context) {}

RateGamePopup::~RateGamePopup() = default;

// Values are stored unchecked; the host is examined each time a link is built. An empty opener
// name falls back to the default program, while an empty host stays empty and later yields no
// link.
void RateGamePopup::configure(std::string storePageHost, std::string appPackageId, std::string linkOpener) {
    linkSettings().host = std::move(storePageHost);
    linkSettings().packageId = std::move(appPackageId);
    linkSettings().program = linkOpener.empty() ? DEFAULT_LINK_OPENER : std::move(linkOpener);
}

void RateGamePopup::setLinkOpener(LinkOpener opener) { linkSettings().opener = std::move(opener); }

// Accepts a name and an optional port, so a setting cannot slip a path, user name or query into
// the link. "shop:443" passes; "shop/x", "me@shop", "-shop" and "shop:" are refused.
bool RateGamePopup::isPlainHost(std::string_view host) {
    const size_t colon = host.find(':');
    const std::string_view name = host.substr(0, colon);
    if (name.empty() || !std::isalnum(static_cast<unsigned char>(name.front()))) return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-') return false;
    if (colon == std::string_view::npos) return true;
    const std::string_view port = host.substr(colon + 1);
    // At most five digits keep the value at or below 99999, so the sum cannot overflow a long. The
    // range test then refuses 0 and 65536, while leading zeros pass: "00080" counts as 80.
    if (port.empty() || port.size() > 5) return false;
    long value = 0;
    for (char c : port) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        value = value * 10 + (c - '0');
    }
    return value >= 1 && value <= 65535;
}

std::optional<std::string> RateGamePopup::storePageLink() {
    const auto& s = linkSettings();
    if (!isPlainHost(s.host)) {
        platform::log::error("shop", std::string("the setting ") + SETTING_STORE_PAGE_HOST +
                                         " is no plain host name (letters, digits, dots, hyphens and a port): the "
                                         "store page is not opened");
        return std::nullopt;
    }
    // Only the package id is encoded. The host has passed the check above and the path is a
    // constant whose "?" and "=" must stay as they are.
    return "https://" + s.host + STORE_PAGE_PATH + util::PercentCoding::encodeComponent(s.packageId);
}

std::shared_ptr<platform::scene::Button> RateGamePopup::makeButton(const char* up, const char* down, const char* name,
                                                                   const char* label, double size) {
    // Missing artwork gives null, which the caller takes as leaving this button out.
    auto button = ShopArt::centredButton(_context, up, down, WHO);
    if (!button) return nullptr;
    button->setName(name);
    const float width = button->upState()->frameWidth(), height = button->upState()->frameHeight();
    auto text = std::make_shared<core::ui::components::textfield::QovTextField>(width, height, label,
                                                                                 "berlin-sans-demi-white", mri(size));
    // The label covers the whole button, so it must let touches through to the button beneath.
    text->setTouchable(false);
    button->addChild(text);
    return button;
}

void RateGamePopup::assetsLoaded() {
    BasePopup::assetsLoaded();
    analytics::PageViews::send(_context, AnalyticsTags::PAGE_RATE_GAME_POPUP);
    createScrim();
    _back = std::make_shared<platform::scene::Sprite>();
    _back->setPosition(mri(480) / 2, mri(740) / 2);
    if (auto texture = ShopArt::region(_context, "rateGame", WHO)) {
        _picture = std::make_shared<platform::scene::Image>(texture);
        const float width = texture->frameWidth(), height = texture->frameHeight();
        _picture->setPivotX(width / 2);
        _picture->setPivotY(height / 2);
        // One factor for both axes keeps the proportions and makes the picture mri(PICTURE_WIDTH)
        // wide whatever the texture's size. If that comes to 528, a texture 1056 wide is scaled by
        // 0.5.
        _picture->setScale(float(mri(PICTURE_WIDTH) / width));
        _picture->setTouchable(false);
        _back->addChild(_picture);
    }
    // The assignment is the condition: a button without artwork stays null, and the rest of the
    // popup is still built.
    if ((_laterButton = makeButton("button_orange", "orange_hover", "laterButton", "Later", 30))) {
        _laterButton->setY(mri(LATER_BELOW_CENTRE));
        _laterButton->addEventListener(Event::TRIGGERED, this, &RateGamePopup::onLater);
        _back->addChild(_laterButton);
    }
    if ((_rateButton = makeButton("greenbutton", "greenbutton_hover", "rateButton", "Rate", 26))) {
        _rateButton->setScale(RATE_SCALE);
        // The offset is 0.22 * 740 = 162.8 design units below the centre, which is the origin of
        // _back.
        _rateButton->setY(mri(RATE_BELOW_CENTRE));
        _rateButton->addEventListener(Event::TRIGGERED, this, &RateGamePopup::onRate);
        _back->addChild(_rateButton);
    }
    _contentLayer->addChild(_back);
    // Transparent rather than hidden: the scrim stays in the scene during the delay and keeps
    // touches from what lies beneath.
    if (_scrim) _scrim->setAlpha(0);
    _back->setAlpha(0);
    setScale(float(1.0 / settings::AssetsList::resolutionIndex));
    // The popup may be hidden or destroyed during the delay. whileAlive covers the second case and
    // _hiding the first, so a popup on its way out does not pop in again.
    Juggler::main().delayedCall(SHOW_DELAY, whileAlive([this] {
        if (!_hiding) startShowAnimation();
    }));
    onResized();
}

void RateGamePopup::startShowAnimation() {
    // Running tweens are stopped before the start values are set, or they would go on writing the
    // same alpha and scale.
    killAllTweens();
    if (_scrim) {
        _scrim->setAlpha(0);
        Juggler::main().tween(_scrim, SHOW_SECONDS)->animate("alpha", SCRIM_SHOWN_ALPHA);
    }
    if (_back) {
        _back->setAlpha(0);
        _back->setScale(float(POP_IN_START_SCALE));
        // BACK_OUT overshoots, so the scale passes 1 briefly before it settles. The buttons answer
        // from BUTTONS_AFTER on, 0.4 s before this tween ends.
        Juggler::main().tween(_back, POP_IN_SECONDS, Ease::BACK_OUT)->animate("alpha", 1).animate("scale", 1);
    }
    Juggler::main().delayedCall(BUTTONS_AFTER, whileAlive([this] {
        if (!_hiding) _buttonsAnswer = true;
    }));
}

void RateGamePopup::startHideAnimation() {
    // Cleared first, so presses during the fade-out do nothing.
    _buttonsAnswer = false;
    popOut(HIDE_SECONDS, HIDE_SECONDS);
}

void RateGamePopup::onLater(Event&) {
    if (!_buttonsAnswer) return;
    startHideAnimation();
}

void RateGamePopup::onRate(Event&) {
    if (!_buttonsAnswer) return;
    // Cleared before the page opens, so a second press arriving meanwhile cannot open it twice.
    _buttonsAnswer = false;
    analytics::PageViews::send(_context, AnalyticsTags::PAGE_GAME_STORE_PAGE_FROM_RATE_GAME_POPUP);
    openStorePage();
    // Opening the link runs outside code that may dispose the popup, and then nothing is left to
    // animate.
    if (isDisposed()) return;
    startHideAnimation();
}

void RateGamePopup::openStorePage() {
    const auto link = storePageLink();
    if (!link) return;
    // Emitted before the link is handed over, so it records the attempt and not its success. A
    // refused host emits nothing.
    platform::runtime::PlayEvents::emit("link.open", {{"url", *link}});
    // A set opener replaces the program altogether, and its result is ignored. Only the program's
    // failure is logged.
    if (const auto& opener = linkSettings().opener) {
        opener(*link);
        return;
    }
    std::string error;
    if (!platform::runtime::UrlOpener(linkSettings().program).open(*link, &error))
        platform::log::warning("shop", "the store page could not be opened: " + error);
}

void RateGamePopup::dispose() {
    // Disposing twice stops here. Listeners are removed while the buttons are still held, and the
    // base class goes last.
    if (isDisposed()) return;
    if (_laterButton) _laterButton->removeEventListener(Event::TRIGGERED, this, &RateGamePopup::onLater);
    if (_rateButton) _rateButton->removeEventListener(Event::TRIGGERED, this, &RateGamePopup::onRate);
    _laterButton.reset();
    _rateButton.reset();
    _picture.reset();
    BasePopup::dispose();
}

}  // namespace zintaro::game::panels
