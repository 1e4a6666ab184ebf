/*
 * Builds and runs the level-select screen: a background with its header, and over it a content
 * layer holding drifting particles, the grid of levels, the coin and lives displays and the
 * achievements button. The constructor creates the pieces, places them and then listens for
 * touches and bus events. Placement is worked out from the shared GameProperties values and is run
 * again on each resize. Bus events play reward effects, toggle the achievements button, handle the
 * back button or start the fade that ends in closing the panel and asking for another application
 * state. Disposal undoes the listeners and the running fade before the base class is torn down.
 */
#include "zintaro/game/panels/LevelsPanel.h"

#include <algorithm>

#include "core/app/Application.h"
#include "core/app/IApplicationContext.h"
#include "core/assets/textureManager/ITextureManager.h"
#include "core/eventbus/IQovEventBus.h"
#include "core/localization/ILocalizationManager.h"
#include "core/panels/panelManager/IPanelManager.h"
#include "core/social/GameServiceManager.h"
#include "core/sounds/ISoundManager.h"
#include "core/ui/components/textfield/QovTextField.h"
#include "platform/log/Log.h"
#include "platform/scene/TouchEvent.h"
#include "platform/tween/Juggler.h"
#include "zintaro/game/fsm/AppFsmChangeStateEvent.h"
#include "zintaro/game/fsm/states/IntroState.h"
#include "zintaro/game/panels/levels/LevelsBox.h"
#include "zintaro/game/panels/transition/AlphaAppearancePanelTransition.h"
#include "zintaro/game/settings/AssetsList.h"
#include "zintaro/game/settings/DataAccessor.h"
#include "zintaro/game/settings/EventBusConstants.h"
#include "zintaro/game/settings/MusicNames.h"
#include "zintaro/game/settings/PanelNames.h"
#include "zintaro/gameplay/board/events/GameEvent.h"
#include "zintaro/gameplay/board/utils/GameProperties.h"
#include "zintaro/gameplay/view/effects/particles/ParticleEffectsContainer.h"
#include "zintaro/ui/shop/BoughtCoinsEffect.h"
#include "zintaro/ui/shop/BoughtLivesEffect.h"
#include "zintaro/ui/shop/CoinsDisplay.h"
#include "zintaro/ui/shop/LivesDisplay.h"
#include "zintaro/utils/LocalizationUtils.h"

namespace zintaro::game::panels {

namespace {
constexpr const char* LOG = "panels";
using gameplay::board::events::GameEvent;
using gameplay::board::utils::GameProperties;
using platform::events::Event;
using settings::AssetsList;
using settings::EventBusConstants;
using settings::PanelNames;
// The canvas that both layers are laid out on. Positions below are in these units unless a step
// converts them to window pixels.
constexpr float DESIGN_WIDTH = 480, DESIGN_HEIGHT = 740;
constexpr float COINS_X = 12, COINS_Y = 8;
constexpr float LIVES_RIGHT = 26, LIVES_Y = 24;
// Offset from the coin display's own position to the point handed to the coin effect.
constexpr float COINS_EFFECT_DX = 30, COINS_EFFECT_DY = 20;
constexpr float ACHIEVEMENTS_GAP = 20;
// The purchase director's confirmation and the four packs' ids.
constexpr const char* BUY_ITEM_CONFIRMED = "BUY_COINS_FOR_REAL_MONEY_CONFIRMED";
// The order matters: a pack's place in this list plus one is the reward index given to the coin
// effect.
constexpr const char* COIN_PACKS[] = {"zintaro_coinpack_01", "zintaro_coinpack_02", "zintaro_coinpack_03",
                                      "zintaro_coinpack_04"};
}  // namespace

// Order of adding is order of drawing, so the particles lie beneath the level grid and the
// displays lie above both. The services are kept as plain pointers that may be null, and each use
// checks them.
LevelsPanel::LevelsPanel(core::app::IApplicationContext& context) : BaseZintaroPanel(context) {
    _tm = context.getRealization<core::assets::textureManager::ITextureManager>();
    _bus = context.getRealization<core::eventbus::IQovEventBus>();
    _gsManager = context.getRealization<core::social::GameServiceManager>();

    if (auto texture = _tm ? _tm->getTextureInAtlas("background") : nullptr) {
        _background = std::make_shared<platform::scene::Image>(texture);
        _background->setWidth(DESIGN_WIDTH);
        _background->setHeight(DESIGN_HEIGHT);
        _backgroundLayer->addChild(_background);
    } else {
        // The screen still opens without its background; nothing later depends on the image being
        // there.
        platform::log::error(LOG, "the level-select screen's region \"background\" is in no loaded atlas");
    }

    _particles = std::make_shared<gameplay::view::effects::particles::ParticleEffectsContainer>(&context);
    _particles->initialize();
    _contentLayer->addChild(_particles);
    _particles->introScreenIdle();

    _levelsBox = std::make_shared<levels::LevelsBox>(context);
    _levelsBox->initialize();
    _contentLayer->addChild(_levelsBox);

    std::string title;
    if (auto* localization = context.getRealization<core::localization::ILocalizationManager>())
        title = utils::LocalizationUtils::expandLineBreaks(localization->getString("levelSelect").value_or(""));
    // The field is as wide as the canvas, and positionHeader relies on that when it centres the
    // header by half of DESIGN_WIDTH.
    _header = std::make_shared<core::ui::components::textfield::QovTextField>(DESIGN_WIDTH, 100, title,
                                                                              "berlin-sans-demi-yellow", 38);
    // Text starts at the field's top, so the margin that positionHeader applies is measured from
    // near the letters and not from a block centred in 100 units.
    _header->setVAlign("top");
    _header->setTouchable(false);
    _backgroundLayer->addChild(_header);

    _coinsDisplay = std::make_shared<ui::shop::CoinsDisplay>(context, "LevelsPanel", true, true);
    _contentLayer->addChildWithReverseScale(_coinsDisplay);

    // Created and initialized even when lives do not count; only adding it to the layer depends on
    // the player data. The positioning and disposal code can therefore treat it the same way in
    // both cases.
    _livesDisplay = std::make_shared<ui::shop::LivesDisplay>();
    _livesDisplay->initialize(context);
    auto* player = settings::DataAccessor::instance().playerData();
    if (player && player->isLivesSystemActive()) _contentLayer->addChildWithReverseScale(_livesDisplay);

    if (auto up = _tm ? _tm->getTextureInAtlas("button_achievement") : nullptr) {
        _achievementsButton = std::make_shared<platform::scene::Button>(up, "", _tm->getTextureInAtlas("button_achievement_up"));
        _achievementsButton->setName("achievementsButton");
        // With the pivot in the middle of the frame, the x and y set below place the button's
        // centre.
        _achievementsButton->setPivotX(up->frameWidth() / 2);
        _achievementsButton->setPivotY(up->frameHeight() / 2);
        _achievementsButton->setScale(0.5f);
        // The height as seen on the canvas: half scale, then divided by the texture-set index
        // because the button is added with the reverse scale. A frame 120 high at index 2 shows 30
        // high, so its centre goes 20 + 15 = 35 below the page indicator's y, leaving a gap of 20
        // above its top edge.
        const float shownHeight = up->frameHeight() * 0.5f / float(AssetsList::resolutionIndex);
        _achievementsButton->setX(DESIGN_WIDTH / 2);
        _achievementsButton->setY((_levelsBox->pageIndicator() ? _levelsBox->pageIndicator()->y() : 640) + ACHIEVEMENTS_GAP +
                                  shownHeight / 2);
        // Only the starting state; the logged-in and logged-out handlers switch it afterwards.
        _achievementsButton->setVisible(_gsManager && _gsManager->isAuthenticated());
        _achievementsButton->addEventListener(Event::TRIGGERED, [this](Event&) {
            if (_bus)
                _bus->dispatchSceneEventWith(EventBusConstants::UI_EVENT_SHOW_GAMESERVICE_ACHIEVEMENTS, {},
                                             EventBusConstants::TOPIC_UI);
        });
        _contentLayer->addChildWithReverseScale(_achievementsButton);
    }

    positionCoinsDisplay();
    positionLivesDisplay();
    positionHeader();

    if (auto* sounds = context.getRealization<core::sounds::ISoundManager>()) {
        // The stop comes first so that a track already running is ended before it is started again
        // here.
        sounds->stopSound(std::string(settings::MusicNames::BACKGROUND));
        sounds->playSound(settings::MusicNames::BACKGROUND, 0, 1);
    }

    addEventListener(platform::scene::TouchEvent::TOUCH, this, &LevelsPanel::onTouch);
    subscribe(true);
    // Runs the base class's resize handling once for the new panel, then repeats the three
    // placements on top of it.
    onResized();
}

LevelsPanel::~LevelsPanel() = default;

// One table serves both adding and removing, so a listener cannot be registered with one topic or
// handler and removed with another. A new bus event needs only a new row. Does nothing without a
// bus.
void LevelsPanel::subscribe(bool on) {
    if (!_bus) return;
    const struct {
        std::string_view type;
        void (LevelsPanel::*handler)(Event&);
        std::string_view topic;
    } table[] = {
        {EventBusConstants::GAME_SERVICES_LOGGED_IN, &LevelsPanel::onLoggedIn, EventBusConstants::TOPIC_GAME_SERVICES},
        {EventBusConstants::GAME_SERVICES_LOGGED_OUT, &LevelsPanel::onLoggedOut, EventBusConstants::TOPIC_GAME_SERVICES},
        {BUY_ITEM_CONFIRMED, &LevelsPanel::onCoinsBought, {}},
        {GameEvent::ON_CLOSE_GET_COINS_POPUP, &LevelsPanel::onCloseGetCoinsPopup, {}},
        {GameEvent::PLAYER_JUST_EARNED_CURRENCY_FROM_OPT_IN_AD, &LevelsPanel::onOptInAdReward, {}},
        {GameEvent::PLAYER_JUST_REFILLED_LIVES, &LevelsPanel::onLivesRefilled, {}},
        {GameEvent::SHOW_LOADING_AND_CLOSE_LEVEL_SELECT, &LevelsPanel::onShowLoadingAndCloseLevelSelect, {}},
        {EventBusConstants::UI_EVENT_BACK_BUTTON_PRESSED, &LevelsPanel::handleBackButtonPressed, EventBusConstants::TOPIC_UI},
    };
    for (const auto& row : table) {
        if (on)
            _bus->addSceneEventListener(row.type, this, row.handler, row.topic);
        else
            _bus->removeSceneEventListener(row.type, this, row.handler, row.topic);
    }
}

std::shared_ptr<core::panels::transition::IPanelTransition> LevelsPanel::createShowTransition() {
    return std::make_shared<transition::AlphaAppearancePanelTransition>(true, this, SHOW_SECONDS);
}

void LevelsPanel::onResized(Event* event) {
    BaseZintaroPanel::onResized(event);
    positionCoinsDisplay();
    positionLivesDisplay();
    positionHeader();
}

// Works in window pixels first, then converts to the background layer's space by subtracting its
// offset and dividing by its scale b. Example: b = 2, top = 10, ink bottom = 50 and grid top = 90
// limit the shown scale to 90 / 60 = 1.5, so the header's own scale becomes 0.75.
void LevelsPanel::positionHeader() {
    if (!_header) return;
    // The header hangs from the window's top, not the background's: on a window wider than
    // the canvas's proportion the background, aligned to the bottom, reaches far above it.
    // It shows at the background's scale, but never so large that it reaches down into the
    // grid or past the window's sides.
    const double b = GameProperties::BackgroundScaleFactor > 0 ? GameProperties::BackgroundScaleFactor : 1;
    const double s = GameProperties::ContentScaleFactor > 0 ? GameProperties::ContentScaleFactor : 1;
    const auto& stage = GameProperties::StageDimensions;
    const auto& background = GameProperties::BackgroundPositionOffset;
    const double top = AssetsList::resolutionIndex == 2 ? HEADER_TOP_2X : HEADER_TOP;
    // The drawn letters are measured, not the field, which would be far wider and taller and would
    // shrink the header needlessly. The field's size is the fallback when there are no text
    // bounds.
    const auto ink = _header->textBounds();
    const double inkBottom = ink ? ink->y + ink->height : _header->height();
    const double inkWidth = ink ? ink->width : DESIGN_WIDTH;
    // Upper edge of the first row of tiles in window pixels: the row's centre less half a tile,
    // scaled and shifted as the content layer is.
    const double gridTop = GameProperties::ContentPositionOffset.y +
                           (levels::LevelsBox::tileCentreY(0) - levels::LevelsBox::tileSide() / 2) * s;
    double shown = b;
    if (top + inkBottom > 0) shown = std::min(shown, gridTop / (top + inkBottom));
    if (stage.x > 0 && inkWidth > 0) shown = std::min(shown, double(stage.x) / inkWidth);
    // The window's middle in the background's space (the canvas's middle before a stage size is known).
    const double middle = stage.x > 0 ? (stage.x / 2 - background.x) / b : DESIGN_WIDTH / 2;
    _header->setScale(float(shown / b));
    // Scaling happens from the left edge, so half of the scaled field is taken off the middle.
    // With the middle at 240 and a scale of 0.75, x is 240 - 180 = 60, and the field spans 60 to
    // 420.
    _header->setX(float(middle - DESIGN_WIDTH / 2 * shown / b));
    // The margin grows with the shown scale. With top 10, shown 1.5, background y -100 and b = 2,
    // y is (15 + 100) / 2 = 57.5, which lands 15 pixels below the window's top.
    _header->setY(float((top * shown - background.y) / b));
}

void LevelsPanel::positionCoinsDisplay() {
    if (!_coinsDisplay) return;
    const auto origin = GameProperties::contentOrigin();
    _coinsDisplay->setX(float(COINS_X + origin.x));
    _coinsDisplay->setY(float(COINS_Y + origin.y));
}

// Mirrors the coin display at the other side: the right edge is the canvas width less the origin.
// The x set here is the display's centre, hence the half width. With origin x -50 and a shown
// width of 60, it is 530 - 26 - 30 = 474.
void LevelsPanel::positionLivesDisplay() {
    if (!_livesDisplay) return;
    const auto origin = GameProperties::contentOrigin();
    // Its width as the content layer shows it (drawn at 0.7, at the reverse texture-set scale).
    const double shownWidth =
        _livesDisplay->getBounds(_livesDisplay.get()).width * ui::shop::LivesDisplay::SCALE / AssetsList::resolutionIndex;
    const double rightEdge = DESIGN_WIDTH - origin.x;
    _livesDisplay->setX(float(rightEdge - LIVES_RIGHT - shownWidth / 2));
    _livesDisplay->setY(float(LIVES_Y + origin.y));
}

void LevelsPanel::onTouch(Event& event) {
    if (_levelsBox) _levelsBox->onTouch(event, this);
}

// One press does one thing: it closes the coins popup, else the lives popup, else asks for the
// intro state. Once loading has begun it is ignored, since a state change is already on its way.
void LevelsPanel::handleBackButtonPressed(Event&) {
    if (_loading) return;
    auto* panels = _context.getRealization<core::panels::panelManager::IPanelManager>();
    if (panels && panels->getPanel(PanelNames::GET_COINS_POPUP)) {
        panels->closeByName(PanelNames::GET_COINS_POPUP);
        return;
    }
    if (panels && panels->getPanel(PanelNames::GET_LIVES_POPUP)) {
        panels->closeByName(PanelNames::GET_LIVES_POPUP);
        return;
    }
    if (_bus) {
        fsm::AppFsmChangeStateEvent request(fsm::states::IntroState::Name);
        _bus->dispatchEvent(request);
    }
}

void LevelsPanel::onShowLoadingAndCloseLevelSelect(Event& event) {
    if (_loading) return;
    // Not reset afterwards, so a second request cannot start another fade and the back button
    // stays inactive until the panel is gone.
    _loading = true;
    const std::string state = event.data()["gameStateName"].asString();
    // Must come before the loading layer is added, or that layer would be hidden with the rest.
    for (int i = 0; i < _contentLayer->numChildren(); ++i) _contentLayer->getChildAt(i)->setVisible(false);
    createScrim();
    _loadingLayer = std::make_shared<platform::scene::Sprite>();
    _loadingText = std::make_shared<core::ui::components::textfield::QovTextField>(DESIGN_WIDTH, 100, LOADING_TEXT,
                                                                                   "berlin-sans-demi-white", 38, 0xFFFFFFFF);
    // Centres the 100-high field on the canvas's middle, 740 / 2 = 370.
    _loadingText->setY(370 - 50);
    _loadingText->setTouchable(false);
    _loadingLayer->addChild(_loadingText);
    _loadingLayer->setAlpha(0);
    _contentLayer->addChild(_loadingLayer);
    auto fade = platform::tween::Juggler::main().tween(_loadingLayer, LOADING_FADE_SECONDS);
    fade->animate("alpha", LOADING_ALPHA);
    // The state name is captured by value because the event has ended by the time the fade
    // completes. With an empty name the panel closes but no state is requested. The captured panel
    // pointer is why dispose stops this tween.
    fade->onComplete([this, state] {
        auto* panels = _context.getRealization<core::panels::panelManager::IPanelManager>();
        if (panels) panels->closeByName(PanelNames::LEVELS_PANEL);
        if (_bus && !state.empty()) {
            fsm::AppFsmChangeStateEvent request(state);
            _bus->dispatchEvent(request);
        }
    });
}

// Index 0 stands for the ad reward and 1 to 4 for the coin packs. The effect starts at the coin
// display, or at the bare offset if there is none. The content layer keeps the effect alive after
// this method returns.
void LevelsPanel::playCoinsEffect(int rewardIndex) {
    auto effect = std::make_shared<ui::shop::BoughtCoinsEffect>();
    _contentLayer->addChild(effect);
    const float x = _coinsDisplay ? _coinsDisplay->x() + COINS_EFFECT_DX : COINS_EFFECT_DX;
    const float y = _coinsDisplay ? _coinsDisplay->y() + COINS_EFFECT_DY : COINS_EFFECT_DY;
    effect->initialize(_tm, _context.getRealization<core::sounds::ISoundManager>(), rewardIndex, x, y);
}

// The third pack, for example, matches at i = 2 and plays reward 3. An id outside the list plays
// nothing.
void LevelsPanel::onCoinsBought(Event& event) {
    const std::string id = event.data()["id"].asString();
    for (int i = 0; i < 4; ++i)
        if (id == COIN_PACKS[i]) playCoinsEffect(i + 1);
}

void LevelsPanel::onOptInAdReward(Event&) { playCoinsEffect(0); }

void LevelsPanel::onLivesRefilled(Event&) {
    auto effect = std::make_shared<ui::shop::BoughtLivesEffect>();
    _contentLayer->addChild(effect);
    effect->initialize(_tm, _context.getRealization<core::sounds::ISoundManager>());
}

void LevelsPanel::onCloseGetCoinsPopup(Event&) {
    if (_coinsDisplay) _coinsDisplay->updateAdAvailability();
}

// The button exists only if its texture was found, so both login handlers check for it.
void LevelsPanel::onLoggedIn(Event&) {
    if (_achievementsButton) _achievementsButton->setVisible(true);
}

void LevelsPanel::onLoggedOut(Event&) {
    if (_achievementsButton) _achievementsButton->setVisible(false);
}

// A second call returns at once, so the teardown below runs a single time.
void LevelsPanel::dispose() {
    if (isDisposed()) return;
    // A screen still open when the app ends goes after the services: the bus is gone then.
    if (core::app::Application::context()) subscribe(false);
    removeEventListener(platform::scene::TouchEvent::TOUCH, this, &LevelsPanel::onTouch);
    // The fade's completion callback uses this panel, so it must not run after disposal.
    if (_loadingLayer) platform::tween::Juggler::main().killTweensOf(_loadingLayer.get());
    if (_levelsBox) _levelsBox->dispose();
    if (_background) _background->dispose();
    if (_particles) _particles->dispose();
    if (_header) _header->dispose();
    // The lives display goes also when it was not shown, which stops its countdown.
    if (_livesDisplay) _livesDisplay->dispose();
    BaseZintaroPanel::dispose();
    // Cleared last, since unsubscribing above needs it; from here on the null checks turn any
    // later use of the bus into a no-op.
    _bus = nullptr;
}

}  // namespace zintaro::game::panels
