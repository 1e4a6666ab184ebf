/*
 * Builds the coin balance widget in one go in the constructor and then lets events drive it. The
 * constructor subscribes to the player's coin changes, loads the XML layout into a content box,
 * lays the free-coins button over the layout's "+" and puts the balance text on top. After that a
 * coin change rewrites the text, and a touch goes out as a sound, a bus event and a page view. The
 * player data is fetched afresh at each use and may be null, which reads as a balance of 0 and no
 * ad to watch.
 */
#include "zintaro/ui/shop/CoinsDisplay.h"

#include <pugixml.hpp>

#include "core/app/IApplicationContext.h"
#include "core/assets/fileManager/IFileManager.h"
#include "core/assets/textureManager/ITextureManager.h"
#include "core/eventbus/IQovEventBus.h"
#include "core/sounds/ISoundManager.h"
#include "core/ui/components/textfield/QovTextField.h"
#include "core/ui/guiSystem/GuiLayout.h"
#include "platform/log/Log.h"
#include "platform/scene/TouchEvent.h"
#include "zintaro/analytics/AnalyticsTags.h"
#include "zintaro/analytics/PageViews.h"
#include "zintaro/game/settings/AssetsList.h"
#include "zintaro/game/settings/DataAccessor.h"
#include "zintaro/gameplay/board/events/GameEvent.h"
#include "zintaro/utils/GameUtility.h"

namespace zintaro::ui::shop {

namespace {
constexpr const char* LOG = "shop";
using gameplay::board::events::GameEvent;
using game::settings::AssetsList;
using game::settings::DataAccessor;
constexpr auto mri = &game::settings::AssetsList::mri;
// The balance's place: right of the coin icon, left of the "+" (1x units).
constexpr double TEXT_X = 40, TEXT_WIDTH = 92, TEXT_HEIGHT = 36;
}  // namespace

CoinsDisplay::CoinsDisplay(core::app::IApplicationContext& context, std::string location, bool doShowExtras, bool isLarge)
    : _context(context),
      _eventBus(context.getRealization<core::eventbus::IQovEventBus>()),
      _soundManager(context.getRealization<core::sounds::ISoundManager>()),
      _location(std::move(location)),
      _doShowExtras(doShowExtras) {
    setName("coinsDisplay");
    // Without player data nothing is subscribed and _listening stays false, so neither dispose()
    // nor the destructor tries to remove a listener.
    if (auto* player = DataAccessor::instance().playerData()) {
        player->addEventListener(GameEvent::NUM_COINS_CHANGED, this, &CoinsDisplay::onNumCoinsChanged);
        _listening = true;
    }

    _contentBox = std::make_shared<platform::scene::Sprite>();
    addChild(_contentBox);
    auto* files = context.getRealization<core::assets::fileManager::IFileManager>();
    auto* builder = context.getRealization<core::ui::guiSystem::IGuiBuilder>();
    const std::string path = AssetsList::GUI_PATH + LAYOUT;
    pugi::xml_document layout;
    std::string error;
    // A missing service or a layout that fails to load is logged and construction goes on:
    // _buttons then stays empty, buyButton() returns null, and the balance text is still made.
    if (!files || !builder) {
        platform::log::error(LOG, "no file manager or GUI builder: the coins display has no layout");
    } else if (!core::ui::guiSystem::GuiLayout::load(*files, path, layout, &error)) {
        platform::log::error(LOG, error);
    } else {
        builder->buildUI(layout, *_contentBox, _buttons, float(AssetsList::resolutionIndex), path);
    }

    platform::scene::DisplayObject* plus = buyButton();
    if (_doShowExtras) {
        auto* textures = context.getRealization<core::assets::textureManager::ITextureManager>();
        const std::string base = std::string("adAvailableButton") + (isLarge ? "Large" : "Small");
        // Only the "_up" region decides whether the button exists; a non-null result also proves
        // that textures is set, which the lookup of "_down" relies on.
        auto up = textures ? textures->getTextureInAtlas(base + "_up") : nullptr;
        if (up) {
            _adAvailableButton = std::make_shared<platform::scene::Button>(up, "", textures->getTextureInAtlas(base + "_down"));
            _adAvailableButton->setName("adAvailableButton");
            _adAvailableButton->setScale(AD_BUTTON_SCALE);
            // The free-coins button takes the spot of the "+", as only one of them shows at a
            // time. With no "+" in the layout it stays at the content box's origin.
            if (plus) {
                _adAvailableButton->setX(plus->x());
                _adAvailableButton->setY(plus->y());
            }
            _contentBox->addChild(_adAvailableButton);
        } else {
            platform::log::error(LOG, "the region \"" + base + "_up\" is in no loaded atlas: no free-coins button");
        }
        // Sets the first visibility of the two buttons. If the free-coins button could not be made
        // this changes nothing, and the "+" stays as the layout built it.
        updateAdAvailability();
    } else if (plus) {
        plus->setVisible(false);
    }

    _coinsText = std::make_shared<core::ui::components::textfield::QovTextField>(mri(TEXT_WIDTH), mri(TEXT_HEIGHT), "",
                                                                                "berlin-sans-demi-white", mri(FONT_SIZE));
    _coinsText->setHAlign("left");
    _coinsText->setX(mri(TEXT_X));
    _coinsText->setTouchable(false);
    _contentBox->addChild(_coinsText);
    // Must come after _coinsText is created, since updateCoinsText() uses it without a check.
    updateCoinsText();

    addEventListener(platform::scene::TouchEvent::TOUCH, this, &CoinsDisplay::onTouch);
}

// Covers a display destroyed without dispose(): the player data would otherwise keep a listener
// bound to a dead object. After dispose() the flag is false and nothing is removed twice.
CoinsDisplay::~CoinsDisplay() {
    if (_listening)
        if (auto* player = DataAccessor::instance().playerData())
            player->removeEventListener(GameEvent::NUM_COINS_CHANGED, this, &CoinsDisplay::onNumCoinsChanged);
}

platform::scene::DisplayObject* CoinsDisplay::buyButton() const {
    auto it = _buttons.find("buyButton");
    return it == _buttons.end() ? nullptr : it->second.get();
}

// Shows exactly one of the two buttons, provided both exist. It does not follow the player's ad
// state by itself, so it has to be called again when that may have changed.
void CoinsDisplay::updateAdAvailability() {
    if (!_adAvailableButton) return;
    auto* player = DataAccessor::instance().playerData();
    const bool ad = player && player->canWatchOptInAd();
    _adAvailableButton->setVisible(ad);
    if (auto* plus = buyButton()) plus->setVisible(!ad);
}

void CoinsDisplay::updateCoinsText() {
    auto* player = DataAccessor::instance().playerData();
    const int coins = player ? player->numCurrency() : 0;
    _coinsText->setText(utils::GameUtility::addCommas(coins));
    // The text box has a fixed width, so a longer number gets a smaller font: 9999 is still drawn
    // at 19.2, while 10000 is drawn at 17, both scaled by mri.
    _coinsText->setFontSize(mri(coins > 9999 ? FONT_SIZE_LARGE_BALANCE : FONT_SIZE));
}

void CoinsDisplay::onNumCoinsChanged(platform::events::Event&) { updateCoinsText(); }

void CoinsDisplay::onTouch(platform::events::Event& event) {
    auto& touch = static_cast<platform::scene::TouchEvent&>(event);
    // Only the beginning of a touch counts, so the later phases of the same touch do not ask for
    // the shop again.
    if (!_doShowExtras || !touch.getTouch(this, platform::scene::TouchPhase::Began)) return;
    if (_soundManager) _soundManager->playSound("ButtonClick");
    if (_eventBus) _eventBus->dispatchSceneEventWith(GameEvent::COINS_DISPLAY_CLICKED);
    auto* player = DataAccessor::instance().playerData();
    analytics::PageViews::send(_context, analytics::AnalyticsTags::PAGE_COINS_DISPLAY_BUY_BUTTON_CLICKED,
                               platform::data::Value::map({{analytics::AnalyticsTags::KEY_NUM_PLAYER_CURRENCY,
                                                            player ? player->numCurrency() : 0}}));
}

void CoinsDisplay::dispose() {
    removeEventListener(platform::scene::TouchEvent::TOUCH, this, &CoinsDisplay::onTouch);
    if (_listening)
        if (auto* player = DataAccessor::instance().playerData())
            player->removeEventListener(GameEvent::NUM_COINS_CHANGED, this, &CoinsDisplay::onNumCoinsChanged);
    // Tells the destructor that the player's listener is already gone.
    _listening = false;
    Sprite::dispose();
}

}  // namespace zintaro::ui::shop
