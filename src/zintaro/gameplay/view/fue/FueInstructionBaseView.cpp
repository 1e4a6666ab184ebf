/*
 * Builds one tutorial instruction over the board and drives it from a table row. initialize
 * creates the parts and must come first; showRow then places the arrows, hands the text to the
 * narrator, runs the board steps and sets the closing flags. Touches come back through two
 * listeners into onTouch, which only asks for the closing with an event and leaves the closing to
 * whoever listens. destroy is final: afterwards _destroyed turns away a new initialize, a new row
 * and late touches.
 */
#include "zintaro/gameplay/view/fue/FueInstructionBaseView.h"

#include <algorithm>

#include "core/app/IApplicationContext.h"
#include "core/assets/textureManager/ITextureManager.h"
#include "core/localization/ILocalizationManager.h"
#include "platform/log/Log.h"
#include "platform/scene/TouchEvent.h"
#include "platform/tween/Juggler.h"
#include "zintaro/game/settings/AssetsList.h"
#include "zintaro/gameplay/board/events/FueEvent.h"
#include "zintaro/gameplay/board/utils/GameProperties.h"
#include "zintaro/gameplay/view/board/BoardView.h"
#include "zintaro/gameplay/view/fue/FueCalloutArrow.h"
#include "zintaro/gameplay/view/fue/FueInstructionTable.h"
#include "zintaro/gameplay/view/fue/FueNarrator.h"
#include "zintaro/utils/GameUtility.h"
#include "zintaro/utils/LocalizationUtils.h"

namespace zintaro::gameplay::view::fue {

using gameplay::board::events::FueEvent;
using gameplay::board::utils::GameProperties;
using platform::events::Event;
using platform::scene::TouchEvent;
using platform::scene::TouchPhase;
using platform::tween::Juggler;

namespace {
constexpr std::string_view LOG = "tutorial";
// How far the scrim reaches beyond the window on each axis.
constexpr double SCRIM_MARGIN = 1.1;
}  // namespace

FueInstructionBaseView::FueInstructionBaseView() = default;

FueInstructionBaseView::~FueInstructionBaseView() = default;

float FueInstructionBaseView::mri(double v) const { return game::settings::AssetsList::mri(v); }

std::string_view FueInstructionBaseView::viewName() const { return _row ? _row->view : std::string_view(); }

const std::string& FueInstructionBaseView::text() const {
    // Gives the returned reference something lasting to point at while there is no narrator.
    static const std::string NONE;
    return _narrator ? _narrator->text() : NONE;
}

// The base view has a single arrow. placeArrows asks for each arrow through this virtual, so a
// view with more of them only has to override it.
FueCalloutArrow* FueInstructionBaseView::arrowAt(size_t index) const { return index == 0 ? _calloutArrow.get() : nullptr; }

void FueInstructionBaseView::initialize(board::BoardView* boardView, ::core::app::IApplicationContext* context) {
    // The narrator stands for the whole set of parts here: once it exists, a second call would add
    // another scrim, arrow and narrator on top.
    if (_narrator || _destroyed) return;
    _boardView = boardView;
    _context = context;
    // Without a context both managers stay null. The view is still built, but its scrim has no
    // image and getMessage returns an empty text.
    _tm = context ? context->getRealization<::core::assets::textureManager::ITextureManager>() : nullptr;
    _localizationManager = context ? context->getRealization<::core::localization::ILocalizationManager>() : nullptr;

    _scrim = std::make_shared<platform::scene::Sprite>();
    _scrim->setName("scrim");
    // Only the image depends on the atlas. The scrim sprite exists either way, so
    // setNarratorSpeechText can use it without a check.
    if (auto texture = _tm ? _tm->getTextureInAtlas(SCRIM_REGION) : nullptr) {
        // Sized to the window by resizeScrim below.
        _scrimImage = utils::GameUtility::scrimImage(texture, texture->width(), texture->height());
        _scrim->addChild(_scrimImage);
    } else {
        platform::log::error(LOG, std::string("the scrim region \"") + SCRIM_REGION + "\" is in no loaded atlas; the instruction has no scrim");
    }
    _scrim->setAlpha(0);
    addChild(_scrim);
    resizeScrim();

    _calloutArrow = std::make_shared<FueCalloutArrow>(_tm);
    addChild(_calloutArrow);

    _narrator = std::make_shared<FueNarrator>();
    _narrator->initialize(context);
    addChild(_narrator);
    _narrator->addEventListener(TouchEvent::TOUCH, this, &FueInstructionBaseView::onNarratorTouch);
}

void FueInstructionBaseView::resizeScrim() {
    if (!_scrimImage || !_scrim) return;
    const double r = game::settings::AssetsList::resolutionIndex;
    // The layout's scrim size, grown where the window shows more than the
    // canvas (a window smaller than the canvas shows more than 1.1 stage sizes of it).
    const double width = std::max(GameProperties::ScrimDimensions.x, SCRIM_MARGIN * r * GameProperties::ContentDimensions.x);
    const double height = std::max(GameProperties::ScrimDimensions.y, SCRIM_MARGIN * r * GameProperties::ContentDimensions.y);
    _scrimImage->setWidth(float(width));
    _scrimImage->setHeight(float(height));
    const auto& canvas = GameProperties::ORIGINAL_DIMENSIONS;
    // Half the difference centres the scrim, and it is negative when the scrim is the larger. With
    // r = 1, a content width of 1200 and a smaller layout width, the scrim is 1320 wide; on a
    // canvas 640 wide its x is (640 - 1320) / 2 = -340, the same overhang on both sides.
    _scrim->setPosition(float((canvas.x * r - width) / 2), float((canvas.y * r - height) / 2));
}

void FueInstructionBaseView::setNarratorSpeechText(float x, float y, const std::string& text, double delay, bool scrim,
                                                   bool tapToClose) {
    if (_destroyed || !_narrator) return;
    _narrator->setSpeechTextAt(x, y, text, delay);
    _tapToClose = tapToClose;
    auto& juggler = Juggler::main();
    // A fade left from an earlier text would go on changing the alpha chosen below, so it is
    // stopped first.
    juggler.killTweensOf(_scrim.get());
    if (scrim) {
        _scrim->setVisible(true);
        juggler.tween(_scrim, SCRIM_FADE_TIME)->animate("alpha", SCRIM_ALPHA);
    } else if (tapToClose) {
        // Invisible, it still takes every touch that misses the lifted elements.
        _scrim->setVisible(true);
        _scrim->setAlpha(0);
    } else {
        // Hidden and not just transparent, because a visible scrim would still take the touches
        // meant for the board.
        _scrim->setVisible(false);
    }
    // The listener is added with the first text. The flag keeps later texts from adding it again
    // and tells destroy whether there is one to remove.
    if (!_listeningToView) {
        _listeningToView = true;
        addEventListener(TouchEvent::TOUCH, this, &FueInstructionBaseView::onViewTouch);
    }
}

std::string FueInstructionBaseView::getMessage(std::string_view id) {
    // The optional tells an absent text from one that exists but is empty: only the absent one is
    // logged.
    std::optional<std::string> found;
    if (_localizationManager) found = _localizationManager->getString(std::string(id));
    if (!found) {
        const std::string locale = _localizationManager ? _localizationManager->currentLanguage() : std::string("(none)");
        platform::log::warning(LOG, "the instruction text \"" + std::string(id) + "\" has no text in locale " + locale +
                                        "; the bubble shows none");
        return {};
    }
    return ::zintaro::utils::LocalizationUtils::expandLineBreaks(*found);
}

void FueInstructionBaseView::onViewTouch(Event& event) { onTouch(event, this); }

void FueInstructionBaseView::onNarratorTouch(Event& event) { onTouch(event, _narrator.get()); }

void FueInstructionBaseView::onTouch(Event& event, const platform::scene::DisplayObject* on) {
    if (_destroyed || !_tapToClose || !on) return;
    auto* touches = dynamic_cast<TouchEvent*>(&event);
    // Only the end of a touch counts, so pressing or dragging does not close the instruction.
    const platform::scene::Touch* touch = touches ? touches->getTouch(on, TouchPhase::Ended) : nullptr;
    if (!touch) return;
    // A touch on the narrator reaches the view too, after the narrator has asked: one request for the two.
    if (on == this && _narrator && touch->isTouching(_narrator.get())) return;
    // A listener may destroy and let go of the view in answer to the event; this reference keeps
    // it alive until the dispatch returns.
    auto keep = shared();
    FueEvent close(FueEvent::CLOSE_CURRENT_INSTRUCTION);
    dispatchEvent(close);
}

void FueInstructionBaseView::placeArrows(const FueInstructionRow& row) {
    // An arrow's place is a fixed part plus a part that grows with the tile size. With x0 = 100,
    // xPerTile = 2 and a diameter of 50, x is 200 before mri scales it. Without a board view only
    // the fixed part remains.
    const double d = _boardView ? _boardView->tileDiameter() : 0;
    for (size_t i = 0; i < row.arrows.size(); ++i) {
        FueCalloutArrow* arrow = arrowAt(i);
        // A row may list more arrows than the view has; the surplus is passed over.
        if (!arrow) continue;
        const auto& a = row.arrows[i];
        arrow->showAt(mri(a.x0 + a.xPerTile * d), mri(a.y0 + a.yPerTile * d), float(a.rotation));
    }
}

int FueInstructionBaseView::runSteps(const FueInstructionRow& row) {
    int playable = 0;
    for (const auto& step : row.steps) {
        // Pictures go to the narrator and need no board, so they are handled before the check that
        // skips the other steps when there is no board view.
        if (step.kind == FueStep::Picture) {
            if (row.picture && _narrator)
                _narrator->showBodyAt(mri(row.picture->x), mri(row.picture->y), std::string(row.picture->name),
                                      float(row.picture->scale), float(row.picture->rotation));
            continue;
        }
        if (!_boardView) continue;
        // Only LiftGroup and EdgePowerupsUp add to the count, and showRow tests for the same two
        // kinds when it decides whether the view waits for a lifted move. A new kind of step that
        // lifts playable tiles has to be entered in both places.
        switch (step.kind) {
            case FueStep::LiftGroup: playable += _boardView->forceGroupTileClickContainingTileAt(step.col, step.row, true); break;
            case FueStep::MetersUp: _boardView->addPowerupMetersToUiOverFueLevel(); break;
            case FueStep::MetersBack: _boardView->returnPowerupMetersBackToGameView(); break;
            case FueStep::MasksUp: _boardView->calloutAllBaddies(); break;
            case FueStep::TilesBack: _boardView->returnAllTilesToTileLayer(); break;
            case FueStep::EdgePowerupsUp:
                playable += _boardView->FUE_calloutAndForceClickPotentialPowerupTilesAbleToClearDistantBaddies();
                break;
            case FueStep::Picture: break;
        }
    }
    return playable;
}

void FueInstructionBaseView::showRow(const FueInstructionRow& row) {
    if (_destroyed || !_narrator) return;
    // Keeps the address and not a copy, so the row must live as long as viewName can be called.
    _row = &row;
    // A row with a textId takes its text from the current locale; one without shows its fixedText
    // as it stands, with no line breaks expanded.
    const std::string text = row.textId.empty() ? std::string(row.fixedText) : getMessage(row.textId);
    int playable = 0;
    // Two flags set the order, and each part still runs once. With neither set it is arrows, text,
    // steps; with both set it is steps, text, arrows.
    if (!row.arrowsAfterSteps) placeArrows(row);
    if (row.stepsBeforeText) playable = runSteps(row);
    setNarratorSpeechText(mri(row.bubbleX), mri(row.bubbleY), text, row.delay, row.scrim, row.tapToClose);
    if (!row.stepsBeforeText) playable = runSteps(row);
    if (row.arrowsAfterSteps) placeArrows(row);
    _isNeedCloseOnMove = row.closeOnMove;
    _goNextLevelOnClose = row.nextLevelOnClose;
    // A view that waits for a move on what it lifted, with nothing playable lifted, closes on a tap instead.
    const bool waitsForLiftedMove = !row.tapToClose && row.closeOnMove &&
                                    std::any_of(row.steps.begin(), row.steps.end(), [](const FueInstructionStep& s) {
                                        return s.kind == FueStep::LiftGroup || s.kind == FueStep::EdgePowerupsUp;
                                    });
    if (waitsForLiftedMove && playable == 0) {
        platform::log::warning(LOG, std::string(row.view) + " lifted nothing a tap can play; a tap closes it");
        // Has to come after setNarratorSpeechText, which sets _tapToClose from the row and would
        // overwrite this. Without it the view would wait for a move that none of its lifted tiles
        // can make.
        _tapToClose = true;
    }
}

void FueInstructionBaseView::destroy() {
    if (_destroyed) return;
    _destroyed = true;
    // Keeps the view alive to the end of the function, even if taking the parts down releases the
    // last other reference.
    auto keep = shared();
    _boardView = nullptr;
    if (_listeningToView) {
        _listeningToView = false;
        removeEventListener(TouchEvent::TOUCH, this, &FueInstructionBaseView::onViewTouch);
    }
    if (_narrator) {
        // The narrator lives on through its closing animation, so the listener is removed now;
        // otherwise touches on it would still call into this view. _narrator is not reset, so
        // narrator() still returns it.
        _narrator->removeEventListener(TouchEvent::TOUCH, this, &FueInstructionBaseView::onNarratorTouch);
        _narrator->closeAndDestroy();
    }
    if (_calloutArrow) _calloutArrow->destroy();
    if (_scrim) {
        // The fade may still be running, so it is stopped before the scrim is taken down.
        Juggler::main().killTweensOf(_scrim.get());
        if (_scrimImage) _scrimImage->removeFromParent(true);
        _scrim->removeFromParent(true);
    }
    // With these two null, a stage resize that still reaches resizeScrim returns at once.
    _scrimImage.reset();
    _scrim.reset();
    _localizationManager = nullptr;
    _tm = nullptr;
    _context = nullptr;
}

}  // namespace zintaro::gameplay::view::fue
