/*
 * Builds the box that ends a level and leads the player out of it. Once the assets are in, the
 * goal from the panel's data decides which box is made, and appear() starts the entry tweens.
 * Clicks on the box go through leave(), which lets one action through and hands it either to a
 * delayed call or to the interstitial's callback; the action asks for the level select, sends a
 * level event if it needs one, and closes the panel. Bus events about extra moves act on the same
 * box, scrim and coins display. Dispatches can dispose the panel midway, so several methods hold a
 * reference and test isDisposed() before going on.
 */
#include "zintaro/game/panels/GameendPanel.h"

#include <cmath>
#include <numbers>

#include "core/app/IApplicationContext.h"
#include "core/assets/textureManager/ITextureManager.h"
#include "core/eventbus/IQovEventBus.h"
#include "core/panels/panelManager/IPanelManager.h"
#include "core/ui/components/textfield/QovTextField.h"
#include "platform/log/Log.h"
#include "platform/runtime/LoopQueue.h"
#include "platform/tween/Juggler.h"
#include "zintaro/game/fsm/AppFsmChangeStateEvent.h"
#include "zintaro/game/panels/GamePanel.h"
#include "zintaro/game/panels/LevelCompleteContent.h"
#include "zintaro/game/panels/LevelFailedContent.h"
#include "zintaro/game/settings/AssetsList.h"
#include "zintaro/game/settings/DataAccessor.h"
#include "zintaro/game/settings/PanelNames.h"
#include "zintaro/gameplay/board/events/GameEvent.h"
#include "zintaro/gameplay/board/goals/Goal.h"
#include "zintaro/gameplay/board/utils/GameProperties.h"
#include "zintaro/gameplay/core/GuiEvent.h"
#include "zintaro/gameplay/view/gui/GuiLayer.h"
#include "zintaro/gameplay/view/gui/MovesCounterView.h"
#include "zintaro/ui/shop/CoinsDisplay.h"

namespace zintaro::game::panels {

using ::core::ui::components::textfield::QovTextField;
using gameplay::board::events::GameEvent;
using gameplay::board::utils::GameProperties;
using gameplay::core::GuiEvent;
using platform::data::Value;
using platform::events::Event;
using platform::tween::Ease;
using platform::tween::Juggler;
using settings::DataAccessor;

namespace {
constexpr std::string_view LOG = "panels";
constexpr const char* COINS_PLACE = "Gameend";
constexpr const char* COINS_PLATE = "back_small";
constexpr float COINS_PLATE_ALPHA = 0.95f;
// The plate behind the coins display's pieces reaches this far past them (1x units), no
// further than the display's inset from the screen's corner.
constexpr float COINS_PLATE_MARGIN = 3;
constexpr double LOADING_WIDTH = 400, LOADING_HEIGHT = 100, LOADING_SIZE = 40;
constexpr float LOADING_ALPHA = 0.8f;
// Second half of the delayed leave call's key. The first half is the panel's identity, by which
// dispose() cancels the call.
enum : uint64_t { LEAVE_CALL = 1 };
}  // namespace

// Listening starts before the assets are loaded, so a handler can run while the box, the scrim and
// the coins display are still null; onDeclineExtraMoves() tests each of them for that reason.
GameendPanel::GameendPanel(core::app::IApplicationContext& context) : BaseZintaroPanel(context) {
    if (auto* bus = eventBus()) {
        bus->addSceneEventListener(GameEvent::DECLINE_EXTRA_MOVES, this, &GameendPanel::onDeclineExtraMoves);
        bus->addSceneEventListener(GameEvent::EXTRA_MOVES_BUY_SUCCESS, this, &GameendPanel::onExtraMovesBuySuccess);
        _listeningToBus = true;
    }
}

// The box's listeners and the delayed calls refer to this panel, so neither may outlive it. After
// dispose() the first call returns at once because its flag is already off.
GameendPanel::~GameendPanel() {
    listenToBox(false);
    Juggler::main().killDelayedCallsOf(platform::tween::TweenTarget::identityOf(this));
}

// At most one of these two is non-null, as _content holds a single box. Both are null until
// initializeContent() has run.
LevelCompleteContent* GameendPanel::completeContent() const { return dynamic_cast<LevelCompleteContent*>(_content.get()); }
LevelFailedContent* GameendPanel::failedContent() const { return dynamic_cast<LevelFailedContent*>(_content.get()); }

// The final onResized() lays out once more now that the coins display may exist.
void GameendPanel::assetsLoaded() {
    BaseZintaroPanel::assetsLoaded();
    initializeContent();
    onResized();
}

void GameendPanel::initializeContent() {
    _goal = data()["goal"].as<gameplay::board::goals::Goal>();
    createScrim();
    // A missing goal counts as a failed level.
    const bool success = _goal && _goal->isDone();
    if (success) {
        createLevelDoneSuccessContent();
    } else {
        createLevelFailedContent();
    }
    // The bounds are in the box's own space and need not start at zero, so x and y count too: x
    // -10 and width 300 give a pivot of 140. With the pivot at the centre, setPosition() places
    // the middle of the box, and the collapse shrinks it towards that middle.
    const auto bounds = _content->getBounds(_content.get());
    _content->setPivotX(bounds.x + bounds.width / 2);
    _content->setPivotY(bounds.y + bounds.height / 2);
    listenToBox(true);
    _contentLayer->addChild(_content);
    // Null after a success, since only the failed branch makes a coins display.
    if (_coinsDisplay) _contentLayer->addChildWithReverseScale(_coinsDisplay);
    appear(success);
}

void GameendPanel::createLevelDoneSuccessContent() { _content = std::make_shared<LevelCompleteContent>(_context); }

void GameendPanel::createLevelFailedContent() {
    const Value& reason = data()["gameoverReason"];
    // A reason that is absent or not a string reaches the box as nullopt.
    _content = std::make_shared<LevelFailedContent>(
        _context, _goal, reason.isString() ? std::optional<std::string>(reason.str()) : std::nullopt);

    _coinsDisplay = std::make_shared<ui::shop::CoinsDisplay>(_context, COINS_PLACE, true, false);
    auto* textures = _context.getRealization<core::assets::textureManager::ITextureManager>();
    if (auto plate = textures ? textures->getTextureInAtlas(COINS_PLATE) : nullptr) {
        // Behind the display's own pieces, turned over, a little larger than they are.
        const auto pieces = _coinsDisplay->getBounds(_coinsDisplay.get());
        // The pieces were measured while the plate was not yet a child, so it does not count
        // towards its own size. With pieces 100 wide and a margin of 3, the plate becomes 106
        // wide.
        const float margin = float(settings::AssetsList::mri(COINS_PLATE_MARGIN));
        auto back = std::make_shared<platform::scene::Image>(plate);
        back->setName("coinsDisplayBack");
        back->setAlpha(COINS_PLATE_ALPHA);
        back->setTouchable(false);
        // The pivot is taken while the image still has its natural size, because it is in unscaled
        // units. The half turn then goes round the centre, and the plate covers the same rectangle
        // as before.
        back->setPivotX(back->width() / 2);
        back->setPivotY(back->height() / 2);
        back->setWidth(pieces.width + 2 * margin);
        back->setHeight(pieces.height + 2 * margin);
        back->setRotation(float(std::numbers::pi));
        back->setPosition(pieces.x + pieces.width / 2, pieces.y + pieces.height / 2);
        _coinsDisplay->addChildAt(back, 0);
    } else {
        platform::log::error(LOG, std::string("the region \"") + COINS_PLATE + "\" is in no loaded atlas: the coins display has no plate");
    }
}

void GameendPanel::appear(bool success) {
    auto& clock = Juggler::main();
    if (_scrim) {
        // For a failed level the target is 0 as well, so the scrim stays clear until a decline
        // darkens it.
        _scrim->setAlpha(0);
        clock.tween(_scrim, SCRIM_TIME)
            ->setDelay(SCRIM_DELAY)
            .animate("alpha", success ? SUCCESS_SCRIM_ALPHA : FAILURE_SCRIM_ALPHA);
    }
    // The position is that of the box's centre, a full box height below the canvas, so its top
    // edge waits half a height below the bottom edge during the delay.
    _content->setPosition(BOX_X, float(GameProperties::ORIGINAL_DIMENSIONS.y) + _content->height());
    clock.tween(_content, BOX_RISE, Ease::EXPO_OUT)->setDelay(BOX_DELAY).animate("x", BOX_X).animate("y", BOX_Y);
    if (_coinsDisplay) {
        // It slides in from 60 left of its corner, wherever the corner is by then.
        _coinsOffset = -COINS_SLIDE;
        positionCoinsDisplay();
        _coinsDisplay->setAlpha(0);
        std::weak_ptr<platform::scene::DisplayObject> weak = weak_from_this();
        // The tween drives the offset and not the display's x, so each step works out the corner
        // anew and a resize during the slide is taken in. A step that finds the panel gone or
        // disposed does nothing.
        auto slide = [weak](double offset) {
            auto self = std::dynamic_pointer_cast<GameendPanel>(weak.lock());
            if (!self || self->isDisposed()) return;
            self->_coinsOffset = float(offset);
            self->positionCoinsDisplay();
        };
        // Gives the tween its current value from the member: -60 at the start, on its way to 0.
        auto offset = [weak]() -> double {
            auto self = std::dynamic_pointer_cast<GameendPanel>(weak.lock());
            return self ? self->_coinsOffset : 0;
        };
        clock.tween(_coinsDisplay, COINS_TIME, Ease::QUAD_OUT)
            ->setDelay(COINS_DELAY)
            .animate(offset, slide, 0)
            .animate("alpha", 1);
    }
}

void GameendPanel::onResized(Event* event) {
    BaseZintaroPanel::onResized(event);
    positionCoinsDisplay();
}

void GameendPanel::positionCoinsDisplay() {
    // A resize can come before the display exists, and a completed level never has one.
    if (!_coinsDisplay) return;
    const auto origin = GameProperties::contentOrigin();
    float x = float(COINS_INSET + origin.x);
    const float y = float(COINS_INSET + origin.y);
    // Where the screen's corner falls on the level's HUD (a window of about the canvas's
    // proportion), the display stands right of the moves counter rather than over it.
    _coinsDisplay->setPosition(x, y);
    // The display was put at its corner first because the overlap is measured from where it
    // stands. If x is 4, its left edge shows at 2 and the counter ends at 120, x grows by 120 + 4
    // - 2 to 126; the left edge is then at 124, 4 clear of the counter.
    if (const auto counter = movesCounterArea()) {
        const auto shown = _coinsDisplay->getBounds(_contentLayer.get());
        if (shown.intersection(*counter).width > 0 && shown.intersection(*counter).height > 0)
            x += counter->right() + COINS_INSET - shown.x;
    }
    // The slide's offset comes in last, so the overlap test judges the resting place and its
    // answer does not flip while the display moves in.
    _coinsDisplay->setPosition(x + _coinsOffset, y);
}

// Empty when no game panel is open or its counter is absent or hidden; positionCoinsDisplay() then
// keeps to the corner.
std::optional<platform::scene::Rectangle> GameendPanel::movesCounterArea() const {
    auto* panels = _context.getRealization<core::panels::panelManager::IPanelManager>();
    const auto open = panels ? panels->getPanel(settings::PanelNames::GAME_PANEL) : std::nullopt;
    if (!open || open->empty()) return std::nullopt;
    auto* game = dynamic_cast<GamePanel*>(open->back().get());
    auto* counter = game && game->gui() ? game->gui()->movesCounterView() : nullptr;
    if (!counter || !counter->visible()) return std::nullopt;
    auto area = counter->getBounds(_contentLayer.get());
    // A visible header is joined to the counter's rectangle, so the coins display clears both.
    if (const auto& header = counter->headerLabel(); header && header->visible())
        area = area.unite(header->getBounds(_contentLayer.get()));
    return area;
}

// The flag keeps a repeated call from adding the listeners twice. Without a box the method returns
// before touching the flag, so _content must still be set when the listeners are to be removed.
void GameendPanel::listenToBox(bool on) {
    if (!_content || on == _listeningToBox) return;
    _listeningToBox = on;
    if (on) {
        _content->addEventListener(GuiEvent::GAMEEND_MENU_CLICKED, this, &GameendPanel::onMenuButtonClicked);
        _content->addEventListener(GuiEvent::GAMEEND_NEXT_LEVEL_CLICKED, this, &GameendPanel::onNextButtonClicked);
        _content->addEventListener(GuiEvent::GAMEEND_REPLAY_CLICKED, this, &GameendPanel::onReplayButtonClicked);
    } else {
        _content->removeEventListener(GuiEvent::GAMEEND_MENU_CLICKED, this, &GameendPanel::onMenuButtonClicked);
        _content->removeEventListener(GuiEvent::GAMEEND_NEXT_LEVEL_CLICKED, this, &GameendPanel::onNextButtonClicked);
        _content->removeEventListener(GuiEvent::GAMEEND_REPLAY_CLICKED, this, &GameendPanel::onReplayButtonClicked);
    }
}

void GameendPanel::onMenuButtonClicked(Event&) { leave(&GameendPanel::returnToMenu); }

void GameendPanel::onNextButtonClicked(Event&) { leave(&GameendPanel::goToNextLevel); }

void GameendPanel::onReplayButtonClicked(Event&) {
    if (_leaving || isDisposed()) return;
    auto* player = DataAccessor::instance().playerData();
    // Tested before leave(), so with no life left _leaving stays false and Replay can be tapped
    // again later. Missing player data does not stop the replay.
    if (player && player->getNumLivesLeft() <= 0) {
        if (auto* panels = _context.getRealization<core::panels::panelManager::IPanelManager>())
            panels->open(settings::PanelNames::GET_LIVES_POPUP);
        return;
    }
    leave(&GameendPanel::replayLevel);
}

void GameendPanel::leave(Action action) {
    if (_leaving || isDisposed()) return;
    _leaving = true;
    // The action runs at most once, and never once the panel is gone.
    auto ran = std::make_shared<bool>(false);
    // Copies of the std::function share the flag through the shared pointer, so a callback fired
    // twice, say by an ad's click and then its close, still acts once.
    std::function<void()> run = whileAlive([this, action, ran] {
        if (*ran) return;
        *ran = true;
        (this->*action)();
    });
    // Without player data no ad is asked for and the timed leave is used.
    auto* player = DataAccessor::instance().playerData();
    if (player && player->canWatchInterstitialAd()) showInterstitialAdWithCallback(std::move(run));
    else disappear(std::move(run));
}

// disappear() gets no action here, so no timed leave is queued. The action travels in the event
// instead, as a shared std::function for the receiver to call.
void GameendPanel::showInterstitialAdWithCallback(std::function<void()> action) {
    disappear(nullptr);
    if (isDisposed()) return;
    if (auto* bus = eventBus())
        bus->dispatchSceneEventWith(GameEvent::SHOW_INTERSTITIAL_AD,
                                    Value::map({{"callback", Value::shared(std::make_shared<std::function<void()>>(std::move(action)))}}));
}

void GameendPanel::disappear(std::function<void()> action) {
    // Listeners of the close event may dispose or release the panel. This reference keeps it in
    // memory until the method returns, and the test after the dispatch stops work on a disposed
    // one.
    auto keep = shared();
    if (auto* bus = eventBus()) bus->dispatchSceneEventWith(GameEvent::GAMEEND_PANEL_CLOSE);
    if (isDisposed()) return;
    auto& clock = Juggler::main();
    if (_content) {
        // A tap during the rise would otherwise leave the entry tween running alongside the
        // collapse.
        clock.killTweensOf(_content.get());
        clock.tween(_content, COLLAPSE_TIME, Ease::BACK_IN)->animate("height", 0);
    }
    // The wait is 0.5 s against the collapse's 0.3 s, so the box has been flat for about 0.2 s
    // when the action runs.
    if (action)
        clock.delayedCall(LEAVE_DELAY, platform::events::ListenerKey::of(platform::tween::TweenTarget::identityOf(this), LEAVE_CALL),
                          std::move(action));
    // Behind everything else: it shows once the box has collapsed.
    _loading = std::make_shared<QovTextField>(LOADING_WIDTH, LOADING_HEIGHT, LOADING, LevelCompleteContent::FONT, LOADING_SIZE);
    _loading->setName("loadingText");
    _loading->setAlpha(LOADING_ALPHA);
    _loading->setTouchable(false);
    _loading->setPosition(float(GameProperties::ORIGINAL_DIMENSIONS.x - LOADING_WIDTH) / 2,
                          float(GameProperties::ORIGINAL_DIMENSIONS.y - LOADING_HEIGHT) / 2);
    _contentLayer->addChildAt(_loading, 0);
}

// Without a bus nothing is asked for, and the callers still go on to close the panel.
void GameendPanel::requestLevelSelect() {
    if (auto* bus = eventBus()) {
        fsm::AppFsmChangeStateEvent request(fsm::AppFsmChangeStateEvent::LEVELS_SELECT_STATE);
        bus->dispatchEvent(request);
    }
}

void GameendPanel::returnToMenu() {
    // The state change may itself close this panel. The reference keeps it valid, and
    // closeThisPanel() does nothing on a disposed one.
    auto keep = shared();
    requestLevelSelect();
    closeThisPanel();
}

void GameendPanel::goToNextLevel() {
    auto keep = shared();
    auto& data = DataAccessor::instance();
    // All level data is read before the state is changed below. From level 12 the next is 13;
    // without level info the accessor's current level is the base, and the end of the regular
    // levels is not assumed.
    const auto* info = data.getCurrentLevelInfo();
    const bool regularEnd = info && info->params && info->params->isRegularLevelsEnd();
    const int next = (info ? info->num : data.currentLevel()) + 1;
    // The state is asked for first: the level event must reach the level select.
    requestLevelSelect();
    if (auto* bus = eventBus()) {
        if (regularEnd) bus->dispatchSceneEventWith(GameEvent::REGULAR_LEVELS_COMPLETED);
        else bus->dispatchSceneEventWith(GameEvent::LEVEL_SELECTED, Value::map({{"level", next}}));
    }
    closeThisPanel();
}

void GameendPanel::replayLevel() {
    auto keep = shared();
    // Read before the state change, so nothing that happens during it can alter which level is
    // replayed.
    const int level = DataAccessor::instance().currentLevel();
    requestLevelSelect();
    if (auto* bus = eventBus()) bus->dispatchSceneEventWith(GameEvent::LEVEL_SELECTED, Value::map({{"level", level}}));
    closeThisPanel();
}

void GameendPanel::closeThisPanel() {
    if (isDisposed()) return;
    if (auto* panels = _context.getRealization<core::panels::panelManager::IPanelManager>()) panels->close(this);
}

void GameendPanel::onDeclineExtraMoves(Event&) {
    if (isDisposed()) return;
    if (auto* failed = failedContent()) failed->onExtraMovesDecline();
    if (_coinsDisplay) _coinsDisplay->setVisible(false);
    if (_scrim) {
        auto& clock = Juggler::main();
        // The entry tween may still be waiting out its delay or running; left alive, it would work
        // on the same alpha as the new one.
        clock.killTweensOf(_scrim.get());
        clock.tween(_scrim, SCRIM_TIME)->animate("alpha", DECLINED_SCRIM_ALPHA);
    }
}

// Uses the same flag as leave(), so Menu, Next and Replay return early while the panel closes and
// no level select is asked for.
void GameendPanel::onExtraMovesBuySuccess(Event&) {
    if (isDisposed()) return;
    // The level goes on: nothing on the fading box acts any more.
    _leaving = true;
    _contentLayer->setTouchable(false);
    closeThisPanel();
}

// Listeners and delayed calls go first, while the bus and the box can still be reached; then the
// pieces are handed over for later release, and the base class finishes.
void GameendPanel::dispose() {
    if (isDisposed()) return;
    if (auto* bus = eventBus(); bus && _listeningToBus) {
        bus->removeSceneEventListener(GameEvent::DECLINE_EXTRA_MOVES, this, &GameendPanel::onDeclineExtraMoves);
        bus->removeSceneEventListener(GameEvent::EXTRA_MOVES_BUY_SUCCESS, this, &GameendPanel::onExtraMovesBuySuccess);
    }
    _listeningToBus = false;
    listenToBox(false);
    auto& clock = Juggler::main();
    clock.killDelayedCallsOf(platform::tween::TweenTarget::identityOf(this));
    if (_content) clock.killTweensOf(_content.get());
    removeScrim();
    // A dispatch still running on one of the pieces never sees it freed.
    platform::runtime::LoopQueue::main().releaseLater({_content, _coinsDisplay, _loading});
    // A borrowed pointer taken from the panel's data, so it is cleared and not deleted.
    _goal = nullptr;
    BaseZintaroPanel::dispose();
}

}  // namespace zintaro::game::panels
