/*
 * Builds the lost-level box in one of two forms, chosen by the reason. With an offer it shows the
 * unfinished subgoals, a buy button and a way to decline, and keeps Menu and Replay hidden;
 * without one, Menu and Replay are there at once. Declining goes through onDone() to
 * showDeclined(), which turns the first form into the second by switching visibility, then tells
 * the bus. _offer is set once at construction, while _declined records that the offer is over.
 */
#include "zintaro/game/panels/LevelFailedContent.h"

#include <algorithm>

#include "core/app/IApplicationContext.h"
#include "core/assets/textureManager/ITextureManager.h"
#include "core/eventbus/IQovEventBus.h"
#include "core/panels/panelManager/IPanelManager.h"
#include "core/sounds/ISoundManager.h"
#include "core/ui/components/textfield/QovTextField.h"
#include "core/ui/guiSystem/GuiLayout.h"
#include "platform/log/Log.h"
#include "zintaro/game/panels/BoxText.h"
#include "zintaro/game/panels/BuyMovesButton.h"
#include "zintaro/game/settings/AssetsList.h"
#include "zintaro/game/settings/DataAccessor.h"
#include "zintaro/game/settings/PanelNames.h"
#include "zintaro/gameplay/board/events/GameEvent.h"
#include "zintaro/gameplay/board/goals/Goal.h"
#include "zintaro/gameplay/board/moves/LevelCompleteReasons.h"
#include "zintaro/gameplay/board/utils/GameProperties.h"
#include "zintaro/gameplay/core/GuiEvent.h"
#include "zintaro/gameplay/view/SubGoaFailedView.h"
#include "zintaro/gameplay/view/gui/HudSpace.h"
#include "zintaro/utils/GameUtility.h"

namespace zintaro::game::panels {

using ::core::ui::components::textfield::QovTextField;
using gameplay::board::events::GameEvent;
using gameplay::board::utils::GameProperties;
using gameplay::core::GuiEvent;
using gameplay::view::gui::HudSpace;
using platform::events::Event;
using settings::DataAccessor;

namespace {
constexpr std::string_view LOG = "panels";
// Design units (the box is built at mri() of them).
constexpr double PLATE_WIDTH = 420;  // when the layout has no plate to centre on
// Labels get 80 percent of the button's width and height: on a button of 150 by 50 that is 120 by
// 40.
constexpr double LABEL_SHARE = 0.8, LABEL_SIZE = 20;
constexpr double HEADER_Y = 24, HEADER_WIDTH = 280, HEADER_HEIGHT = 200, HEADER_SIZE = 28;
constexpr double LOST_LIFE_Y = 110, LOST_LIFE_WIDTH = 300, LOST_LIFE_HEIGHT = 100, LOST_LIFE_SIZE = 32;
constexpr float LOST_LIFE_ALPHA = 0.8f;
// Vertical layout in design units: the strip starts at 85 - 20 = 65, the buy button at 85 + 10 =
// 95 plus the strip's height.
constexpr double SUBGOAL_TOP = 85, STRIP_RAISE = 20, ROW_GAP = 9, BUY_GAP = 10;
// The strip never reaches beyond the plate: wider, it shrinks to this margin.
constexpr double STRIP_MARGIN = 12;
constexpr double DONE_BELOW_BUY = 100, DONE_LABEL_SIZE = 32;
constexpr float DONE_SCALE = 0.68f;
constexpr float GIFT_ALPHA = 0.9f;
// Of the gift icon's own size: how much of it lies over the button's end, how far it rises above it.
constexpr float GIFT_OVERLAP = 0.1f, GIFT_RAISE = 0.2f;
}  // namespace

// Only the no-matchable-tiles reason withholds the offer. An absent reason compares as different
// from any string, so it counts as an offer too. The goal is used only when there is one and may
// be null.
LevelFailedContent::LevelFailedContent(::core::app::IApplicationContext& context, gameplay::board::goals::Goal* goal,
                                       std::optional<std::string> reason)
    : _context(context),
      _eventBus(context.getRealization<::core::eventbus::IQovEventBus>()),
      _soundManager(context.getRealization<::core::sounds::ISoundManager>()),
      _offer(reason != std::string(gameplay::board::moves::LevelCompleteReasons::GAMEOVER_REASON_NO_MATCHABLE_TILES)) {
    setName("levelFailedContent");
    auto* player = DataAccessor::instance().playerData();
    const bool livesCount = player && player->isLivesSystemActive();

    // 1. The layout.
    _layout = std::make_shared<platform::scene::Sprite>();
    addChild(_layout);
    std::string error;
    if (!::core::ui::guiSystem::GuiLayout::build(context, LAYOUT, *_layout, _controls,
                                                 float(settings::AssetsList::resolutionIndex), &error))
        platform::log::error(LOG, "level-failed box: " + error);
    auto plate = _controls.find("instance1");
    // In texture pixels and kept as a member, because the texts, the strip and the offer are all
    // centred on it. It must be set before any of them is built.
    _plateWidth = plate != _controls.end() ? plate->second->width() : HudSpace::mri(PLATE_WIDTH);
    // The same name and handler pairs appear in dispose(); a button added here must be added there
    // too.
    for (auto [name, handler] : {std::pair{"menuBtn", &LevelFailedContent::onMenu},
                                 std::pair{"replayBtn", &LevelFailedContent::onReplay}}) {
        if (auto* b = control(name)) b->addEventListener(Event::TRIGGERED, this, handler);
        else platform::log::error(LOG, std::string("level-failed box: the layout has no \"") + name + "\"");
    }

    // 2. Labels on the two buttons.
    addLabel("replayBtn", "replay");
    addLabel("menuBtn", "menu");

    // 3. Why the level ended.
    auto text = [&](const std::string& value, double width, double height, double size, const char* vAlign) {
        auto field = std::make_shared<QovTextField>(HudSpace::mri(width), HudSpace::mri(height), value, FONT,
                                                    HudSpace::mri(size));
        // Called before x is worked out, because the centring below uses the width the field has
        // afterwards.
        zintaro::utils::GameUtility::autosizeTexts(*field);
        field->setHAlign("center");
        field->setVAlign(vAlign);
        field->setTouchable(false);
        field->setX((_plateWidth - field->width()) / 2);
        addChild(field);
        return field;
    };
    _header = text(_offer ? OUT_OF_MOVES : NO_POSSIBLE_MOVES, HEADER_WIDTH, HEADER_HEIGHT, HEADER_SIZE, "top");
    _header->setY(HudSpace::mri(HEADER_Y));

    // 4. The lost life.
    _lostLife = text(LOST_A_LIFE, LOST_LIFE_WIDTH, LOST_LIFE_HEIGHT, LOST_LIFE_SIZE, "center");
    _lostLife->setY(HudSpace::mri(LOST_LIFE_Y));
    _lostLife->setAlpha(LOST_LIFE_ALPHA);

    // 5, 6. By the reason: the offer with what is left of the goal, or the way out at once.
    if (_offer) {
        // The strip comes before the offer, since buildOffer() places the buy button from the
        // rows' heights and the strip's scale.
        buildStrip(goal);
        _lostLife->setVisible(false);
        for (auto* b : {menuButton(), replayButton()})
            if (b) b->setVisible(false);
        buildOffer();
    } else {
        // There is nothing to decline in this form, so the box starts out as if it had been. The
        // header stays visible here beside the lost-life text, whereas declining an offer replaces
        // one with the other.
        _declined = true;
        _lostLife->setVisible(livesCount);
    }

    // 7. Shown at design size; the buy attempts hide the gift icon.
    setScale(1 / float(settings::AssetsList::resolutionIndex));
    // The last step, so a buy attempt is heard only once the box is complete.
    listen(true);
}

// Takes the bus listener off if the box dies without dispose(). After dispose() the bus pointer is
// null and this returns at once.
LevelFailedContent::~LevelFailedContent() { listen(false); }

::core::ui::guiSystem::Control* LevelFailedContent::control(std::string_view name) const {
    auto it = _controls.find(name);
    return it == _controls.end() ? nullptr : it->second.get();
}

void LevelFailedContent::addLabel(std::string_view button, const char* stringId) {
    auto* b = control(button);
    if (!b) return;
    const auto local = b->getBounds(b);
    _labels.push_back(BoxText::labelOn(*b, BoxText::localized(_context, stringId), FONT, float(local.width * LABEL_SHARE),
                                       float(local.height * LABEL_SHARE), HudSpace::mri(LABEL_SIZE), true,
                                       std::string(button) + "Label"));
}

QovTextField* LevelFailedContent::label(std::string_view button) const {
    for (const auto& l : _labels)
        if (l->name() == std::string(button) + "Label") return l.get();
    return nullptr;
}

// Lays the open subgoals side by side, skipping null and finished ones. A null goal, or one with
// nothing open, leaves an empty strip, which is still created because buildOffer() reads its
// scale.
void LevelFailedContent::buildStrip(gameplay::board::goals::Goal* goal) {
    _strip = std::make_shared<platform::scene::Sprite>();
    _strip->setName("subgoalStrip");
    _strip->setTouchable(false);
    float x = 0;
    if (goal) {
        for (const auto& subgoal : goal->subgoals()) {
            if (!subgoal || subgoal->isDone()) continue;
            auto row = std::make_shared<gameplay::view::SubGoaFailedView>(subgoal.get(), _context);
            row->setX(x);
            // Each row starts one gap after the one before: at one pixel per unit, rows 100 wide
            // stand at 0, 109 and 218.
            x += row->width() + HudSpace::mri(ROW_GAP);
            _strip->addChild(row);
            _rows.push_back(row);
        }
    }
    // Many rows shrink together to stay on the plate.
    const float room = _plateWidth - 2 * HudSpace::mri(STRIP_MARGIN);
    // Shrinks only when needed. On a plate 420 wide, at one pixel per unit, the room is 420 - 24 =
    // 396, so a strip of 495 is scaled by 0.8. The test for a width above 0 keeps the division
    // valid.
    const float width = _strip->width();
    if (width > room && width > 0) _strip->setScale(room / width);
    // The width is read again after scaling, so the shrunken strip is what gets centred: (420 -
    // 396) / 2 = 12 in the example above.
    _strip->setPosition((_plateWidth - _strip->width()) / 2, HudSpace::mri(SUBGOAL_TOP - STRIP_RAISE));
    addChild(_strip);
}

// Places the buy button under the strip and the decline button under that, then adds the gift icon
// if it applies. Needs _strip, _rows and _plateWidth to be ready.
void LevelFailedContent::buildOffer() {
    // The rows' plates make the strip's height (a count stands a little above its plate).
    float stripHeight = 0;
    // The rows stand side by side, so the tallest one counts, not their sum. Their own heights
    // ignore the strip's shrinking, hence the factor. With no rows the height is 0 and the buy
    // button moves up.
    for (const auto& row : _rows)
        stripHeight = std::max(stripHeight, (row->back() ? row->back()->height() : row->height()) * _strip->scaleY());
    _buyMovesButton = std::make_shared<BuyMovesButton>(_context, GameProperties::EXTRA_MOVES_EARN_FOR_HARD_CURRENCY,
                                                       GameProperties::HARD_CURRENCY_COST_FOR_EXTRA_MOVES);
    // At one pixel per unit and a strip 60 high this is 95 + 60 = 155, and the centre of the
    // decline button is at 255.
    const float buyTop = HudSpace::mri(SUBGOAL_TOP + BUY_GAP) + stripHeight;
    _buyMovesButton->setPosition((_plateWidth - _buyMovesButton->width()) / 2, buyTop);
    addChild(_buyMovesButton);

    auto* textures = _context.getRealization<::core::assets::textureManager::ITextureManager>();
    auto up = textures ? textures->getTextureInAtlas("endGameButton") : nullptr;
    // Past this test the texture manager is known to exist, which the unguarded calls below depend
    // on. The gift icon is skipped too, since it would be a child of this button.
    if (!up) {
        platform::log::error(LOG, "the region \"endGameButton\" is in no loaded atlas: no way to give up the offer");
        return;
    }
    _doneButton = std::make_shared<platform::scene::Button>(up, "", textures->getTextureInAtlas("endGameButton_hover"));
    _doneButton->setName("doneButton");
    // The label and the pivot are taken from the button's size before it is scaled. After
    // setScale(0.68) a button 200 wide would report 136, and its pivot would no longer be the
    // middle.
    _doneLabel = BoxText::labelOn(*_doneButton, DONE_LABEL, FONT, _doneButton->width(), _doneButton->height(),
                                  HudSpace::mri(DONE_LABEL_SIZE), false, "doneButtonLabel");
    _doneButton->setPivotX(_doneButton->width() / 2);
    _doneButton->setPivotY(_doneButton->height() / 2);
    _doneButton->setScale(DONE_SCALE);
    _doneButton->setPosition(_plateWidth / 2, buyTop + HudSpace::mri(DONE_BELOW_BUY));
    _doneButton->addEventListener(Event::TRIGGERED, this, &LevelFailedContent::onDone);
    addChild(_doneButton);

    // The gift icon: a rewarded ad could pay for the moves the purse cannot.
    auto* player = DataAccessor::instance().playerData();
    // Both conditions must hold: the ad may be watched and the purse is too small. A player who
    // can pay sees no icon.
    if (player && player->canWatchOptInAd() && !player->hasEnoughCurrencyToBuyMoreMoves()) {
        if (auto gift = textures->getTextureInAtlas("adAvailableIcon")) {
            _giftIcon = std::make_shared<platform::scene::Image>(gift);
            _giftIcon->setName("giftIcon");
            _giftIcon->setAlpha(GIFT_ALPHA);
            // Beside the button's right end, raised above it, clear of its label and of the buy
            // button above; part of the button.
            const auto local = _doneButton->getBounds(_doneButton.get());
            _giftIcon->setPosition(local.right() - _giftIcon->width() * GIFT_OVERLAP,
                                   local.y - _giftIcon->height() * GIFT_RAISE);
            _doneButton->addChild(_giftIcon);
        } else {
            platform::log::error(LOG, "the region \"adAvailableIcon\" is in no loaded atlas: no gift icon");
        }
    }
}

// Adds or removes the single bus listener; the flag keeps it from being added twice. It does
// nothing without a bus, so dispose() must call it before clearing _eventBus.
void LevelFailedContent::listen(bool on) {
    if (!_eventBus || on == _listening) return;
    _listening = on;
    if (on) _eventBus->addSceneEventListener(GameEvent::BUY_EXTRA_MOVES_ATTEMPT, this, &LevelFailedContent::onBuyAttempt);
    else _eventBus->removeSceneEventListener(GameEvent::BUY_EXTRA_MOVES_ATTEMPT, this, &LevelFailedContent::onBuyAttempt);
}

// Besides hiding the picture this changes what onDone() later reports, because that reads the
// icon's visibility.
void LevelFailedContent::onBuyAttempt(Event&) {
    if (!isDisposed() && _giftIcon) _giftIcon->setVisible(false);
}

// Handles a tap on the decline button. _declined makes it work once per box, so
// DECLINE_EXTRA_MOVES is not sent twice.
void LevelFailedContent::onDone(Event&) {
    if (isDisposed() || _declined) return;
    auto* player = DataAccessor::instance().playerData();
    const bool giftShown = _giftIcon && _giftIcon->visible();
    // When the player data answers true, declining is put off: the explaining popup is opened if
    // there is a panel manager, and the offer stays as it was. A later tap asks again.
    if (player && player->onDeclineExtraMoves(giftShown)) {
        if (auto* panels = _context.getRealization<::core::panels::panelManager::IPanelManager>())
            panels->open(settings::PanelNames::EXPLAIN_GIFT_ICON_POPUP);
        return;
    }
    // Tested again because the call above ran code outside this class. The box then changes before
    // the event goes out, so listeners find it in its declined form.
    if (isDisposed()) return;
    showDeclined();
    if (_eventBus) _eventBus->dispatchSceneEventWith(GameEvent::DECLINE_EXTRA_MOVES);
}

// Hides the offer's pieces instead of removing them; they are freed with the box. Menu and Replay
// are shown last, and from then on they are the way out.
void LevelFailedContent::showDeclined() {
    _declined = true;
    // The casts bring the three types to one base so a single list can hold them. A null pointer
    // stays null through the cast and is skipped, as when the decline button had no texture.
    for (platform::scene::DisplayObject* piece :
         {static_cast<platform::scene::DisplayObject*>(_buyMovesButton.get()),
          static_cast<platform::scene::DisplayObject*>(_doneButton.get()),
          static_cast<platform::scene::DisplayObject*>(_strip.get())})
        if (piece) piece->setVisible(false);
    onExtraMovesDecline();
    for (auto* b : {menuButton(), replayButton()})
        if (b) b->setVisible(true);
}

// Replaces the out-of-moves header with the lost-life text, but only while the lives system is
// active; otherwise the header stays. The state is asked for anew, not taken from the constructor,
// as it may have changed while the offer stood.
void LevelFailedContent::onExtraMovesDecline() {
    if (isDisposed()) return;
    auto* player = DataAccessor::instance().playerData();
    if (!player || !player->isLivesSystemActive()) return;
    if (_header) _header->setVisible(false);
    if (_lostLife) _lostLife->setVisible(true);
}

void LevelFailedContent::onMenu(Event&) { tapped(GuiEvent::GAMEEND_MENU_CLICKED); }
void LevelFailedContent::onReplay(Event&) { tapped(GuiEvent::GAMEEND_REPLAY_CLICKED); }

// The dispatch is the last statement because a listener may dispose the box in answer to it.
void LevelFailedContent::tapped(std::string_view type) {
    if (isDisposed()) return;
    if (_soundManager) _soundManager->playSound(CLICK_SOUND);
    dispatchEventWith(type);
}

// The bus and button listeners come off first, while _eventBus and _controls can still reach them.
// The resets drop only this class's own references; pieces that are children stay held by the
// display list until Sprite::dispose().
void LevelFailedContent::dispose() {
    if (isDisposed()) return;
    listen(false);
    for (auto [name, handler] : {std::pair{"menuBtn", &LevelFailedContent::onMenu},
                                 std::pair{"replayBtn", &LevelFailedContent::onReplay}})
        if (auto* b = control(name)) b->removeEventListener(Event::TRIGGERED, this, handler);
    if (_doneButton) _doneButton->removeEventListener(Event::TRIGGERED, this, &LevelFailedContent::onDone);
    _labels.clear();
    _controls.clear();
    _rows.clear();
    _header.reset();
    _lostLife.reset();
    _doneLabel.reset();
    _strip.reset();
    _buyMovesButton.reset();
    _doneButton.reset();
    _giftIcon.reset();
    _layout.reset();
    _eventBus = nullptr;
    _soundManager = nullptr;
    // The children (rows, offer, layout and texts) go with the container.
    Sprite::dispose();
}

}  // namespace zintaro::game::panels
