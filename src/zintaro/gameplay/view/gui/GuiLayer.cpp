/*
 * Builds the level's heads-up display and connects it to the score, the moves and the pause
 * button. The constructor creates the parts and already follows the score; initialize() then
 * attaches the moves counter and writes the starting values. From there the model's events refresh
 * the labels, and a press of the button is passed on to the event bus. Listeners are registered
 * with the raw address of this layer, so each way of ending it goes through stopListening().
 */
#include "zintaro/gameplay/view/gui/GuiLayer.h"

#include <cmath>
#include <numbers>
#include <string>

#include "core/app/IApplicationContext.h"
#include "core/assets/textureManager/ITextureManager.h"
#include "core/eventbus/IQovEventBus.h"
#include "core/localization/ILocalizationManager.h"
#include "core/sounds/ISoundManager.h"
#include "core/ui/components/textfield/QovTextField.h"
#include "platform/log/Log.h"
#include "zintaro/game/settings/AssetsList.h"
#include "zintaro/game/settings/DataAccessor.h"
#include "zintaro/gameplay/board/events/GameEvent.h"
#include "zintaro/gameplay/board/moves/MovesCounter.h"
#include "zintaro/gameplay/board/score/ScoreAggregator.h"
#include "zintaro/gameplay/board/utils/GameProperties.h"
#include "zintaro/gameplay/core/GuiEvent.h"
#include "zintaro/gameplay/view/gui/HudSpace.h"
#include "zintaro/gameplay/view/gui/MovesCounterView.h"
#include "zintaro/utils/GameUtility.h"

namespace zintaro::gameplay::view::gui {

using ::core::ui::components::textfield::QovTextField;
using ::zintaro::gameplay::board::events::GameEvent;
using ::zintaro::gameplay::board::utils::GameProperties;

namespace {
constexpr const char* FONT = "berlin-sans-demi-small";
constexpr const char* TRIGGERED = "triggered";
}  // namespace

GuiLayer::GuiLayer(::core::app::IApplicationContext* context) : _context(context) {
    ::core::eventbus::IQovEventBus* bus = nullptr;
    // Without a context the services stay null. The labels and the moves view are still built, but
    // there is no pause button.
    if (_context) {
        _tm = _context->getRealization<::core::assets::textureManager::ITextureManager>();
        _localizationManager = _context->getRealization<::core::localization::ILocalizationManager>();
        bus = _context->getRealization<::core::eventbus::IQovEventBus>();
    }
    // The aggregator belongs to the DataAccessor instance, not to this layer, so the handler has
    // to be removed before the layer goes away.
    _scoreAggregator = &game::settings::DataAccessor::instance().scoreAggregator();
    _scoreAggregator->addEventListener(GameEvent::SCORE_CHANGED, this, &GuiLayer::onScoreChanged);

    // The level label: bottom-left pivot at (16, 730), centred on its bottom line.
    _levelLabel = std::make_shared<QovTextField>(HudSpace::mri(480), HudSpace::mri(50), "", FONT, HudSpace::mri(18));
    _levelLabel->setHAlign("center");
    _levelLabel->setVAlign("bottom");
    _levelLabel->alignPivot("left", "bottom");
    _levelLabel->setPosition(HudSpace::mri(16), HudSpace::mri(730));
    _levelLabel->setAlpha(0.7f);
    _levelLabel->setTouchable(false);
    addChild(_levelLabel);

    // Reads "0" until the first score event, since the aggregator's present score is not read
    // here.
    _scoreLabel = std::make_shared<QovTextField>(HudSpace::mri(500), HudSpace::mri(50), "0", FONT, HudSpace::mri(24));
    _scoreLabel->setHAlign("left");
    // On the box's bottom line the score stands under the bar's left end,
    // clear of a star mark there, however long it grows.
    _scoreLabel->setVAlign("bottom");
    _scoreLabel->alignPivot("left", "bottom");
    _scoreLabel->setPosition(HudSpace::mri(20), HudSpace::mri(612));
    _scoreLabel->setTouchable(false);
    addChild(_scoreLabel);

    _movesCounterView = std::make_shared<MovesCounterView>(_tm, _localizationManager, bus);
    _movesCounterView->initialize();
    _movesCounterView->setPosition(HudSpace::mri(74), HudSpace::mri(42));
    addChild(_movesCounterView);
    // The header becomes a child of this layer, not of the counter view, so the view's position is
    // added by hand: (74 + 3, 42 - 4) is (77, 38). Moving the counter means changing both places.
    if (const auto& header = _movesCounterView->headerLabel()) {
        header->setPosition(HudSpace::mri(74 + 3), HudSpace::mri(42 - 4));
        addChild(header);
    }

    auto up = _tm ? _tm->getTextureInAtlas("settings_up") : nullptr;
    if (up) {
        _pauseButton = std::make_shared<platform::scene::Button>(up, "", _tm->getTextureInAtlas("settings_hover"));
        _pauseButton->setName("pauseButton");
        _pauseButton->setScale(PAUSE_SCALE);
        // Shown turned half a turn about its bottom-right corner.
        _pauseButton->setPivotX(up->frameWidth());
        // The pivot is in the button's own unscaled pixels, hence the full frame size. Turned by
        // pi about its bottom-right corner, the button extends right and down from the pivot, so
        // its position is the top-left corner of what is seen. positionPauseButton() relies on
        // this.
        _pauseButton->setPivotY(up->frameHeight());
        _pauseButton->setRotation(float(std::numbers::pi));
        _pauseButton->addEventListener(TRIGGERED, this, &GuiLayer::onPauseTriggered);
        addChild(_pauseButton);
        // The margins are read only at the time of the call, so the button has to be positioned
        // again whenever they change.
        positionPauseButton();
    } else {
        platform::log::error("hud", "no atlas region \"settings_up\": the level has no pause button");
    }
}

GuiLayer::~GuiLayer() { stopListening(); }

void GuiLayer::initialize(::zintaro::gameplay::board::moves::MovesCounter* movesCounter) {
    // A second call lets go of the earlier counter first, or its events would keep arriving here.
    // A null counter is accepted and leaves the moves display as it was.
    if (_movesCounter) _movesCounter->removeEventListener(GameEvent::NUM_MOVES_MADE_CHANGED, this, &GuiLayer::onMovesChanged);
    _movesCounter = movesCounter;
    if (_movesCounter) _movesCounter->addEventListener(GameEvent::NUM_MOVES_MADE_CHANGED, this, &GuiLayer::onMovesChanged);
    std::string level = _localizationManager ? _localizationManager->getString("level").value_or("") : std::string();
    // Levels are counted from zero inside: currentLevel() 4 is shown as 5. Without a translation
    // for "level" the number still appears.
    if (_levelLabel)
        _levelLabel->setText(level + " " + std::to_string(game::settings::DataAccessor::instance().currentLevel() + 1));
    if (_scoreLabel) _scoreLabel->setText("0");
    // The event comes only on a change, so the starting number has to be shown here.
    if (_movesCounterView && _movesCounter) _movesCounterView->setMovesLeft(_movesCounter->movesLeft());
}

void GuiLayer::positionPauseButton() {
    if (!_pauseButton) return;
    const auto origin = GameProperties::contentOrigin();
    const double r = game::settings::AssetsList::resolutionIndex;
    // Displayed width in design pixels: the layer is shown at 1 / r.
    const double w = _pauseButton->upState()->frameWidth() * PAUSE_SCALE / r;
    // The position is the left edge of the turned button, so its width is taken off the right
    // limit. A frame 120 wide at r = 2 shows 120 x 0.5 / 2 = 30 wide; with origin.x at 10 the left
    // edge is 472 - 10 - 30 = 432, which mri turns into 864 texture pixels.
    const double left = PAUSE_RIGHT - origin.x - w;
    const double top = origin.y;
    _pauseButton->setPosition(HudSpace::mri(left), HudSpace::mri(top));
}

void GuiLayer::onScoreChanged(platform::events::Event&) {
    if (!_scoreLabel || !_scoreAggregator) return;
    // The score is read from the aggregator, not from the event, and its fraction is dropped:
    // 1234.9 counts as 1234.
    _scoreLabel->setText(zintaro::utils::GameUtility::addCommas(int64_t(std::trunc(_scoreAggregator->score()))));
}

void GuiLayer::onMovesChanged(platform::events::Event&) {
    if (_movesCounterView && _movesCounter) _movesCounterView->setMovesLeft(_movesCounter->movesLeft());
}

void GuiLayer::onPauseTriggered(platform::events::Event&) {
    if (!_context) return;
    // The services are looked up at each press, and a missing one skips only its own step: without
    // sounds the pause request still goes out.
    if (auto* sounds = _context->getRealization<::core::sounds::ISoundManager>()) sounds->playSound("ButtonClick");
    if (auto* bus = _context->getRealization<::core::eventbus::IQovEventBus>())
        bus->dispatchSceneEventWith(::zintaro::gameplay::core::GuiEvent::PauseButtonActivated);
}

// Runs from both destroy() and the destructor. Clearing the two model pointers makes the second
// run skip them, and the handlers that read them do nothing from then on.
void GuiLayer::stopListening() {
    if (_pauseButton) _pauseButton->removeEventListener(TRIGGERED, this, &GuiLayer::onPauseTriggered);
    if (_scoreAggregator) _scoreAggregator->removeEventListener(GameEvent::SCORE_CHANGED, this, &GuiLayer::onScoreChanged);
    if (_movesCounter) _movesCounter->removeEventListener(GameEvent::NUM_MOVES_MADE_CHANGED, this, &GuiLayer::onMovesChanged);
    _scoreAggregator = nullptr;
    _movesCounter = nullptr;
}

void GuiLayer::destroy() {
    // Comes first because the button must still be held for its handler to be removed.
    stopListening();
    if (_pauseButton) _pauseButton->removeFromParent(true);
    if (_levelLabel) _levelLabel->removeFromParent(true);
    if (_scoreLabel) _scoreLabel->removeFromParent(true);
    // The counter view is taken down through its own destroy(), unlike the button and the labels.
    if (_movesCounterView) _movesCounterView->destroy();
    _pauseButton.reset();
    _levelLabel.reset();
    _scoreLabel.reset();
    _movesCounterView.reset();
    _context = nullptr;
    _tm = nullptr;
    _localizationManager = nullptr;
}

void GuiLayer::dispose() {
    if (isDisposed()) return;
    // destroy() may already have been called by the owner; it checks each part for null, so
    // running it again is harmless.
    destroy();
    Sprite::dispose();
}

}  // namespace zintaro::gameplay::view::gui
