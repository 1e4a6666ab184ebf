/*
 * Lays the levels out as pages of tiles side by side and moves between them by arrows, indicator
 * dots or swipes. These inputs end in setCurrentPage, which places or tweens the pages and marks a
 * turn as running until endTurn makes them touchable again and updates the indicator. Swipe input
 * is ignored during a turn; before one, onTouch drags the pages and picks the page to settle on.
 * Tile clicks are passed to the event bus as the chosen level.
 */
#include "zintaro/game/panels/levels/LevelsBox.h"

#include <cmath>

#include "core/app/IApplicationContext.h"
#include "core/assets/textureManager/ITextureManager.h"
#include "core/eventbus/IQovEventBus.h"
#include "core/sounds/ISoundManager.h"
#include "core/ui/guiSystem/UIButton.h"
#include "platform/log/Log.h"
#include "platform/scene/TouchEvent.h"
#include "platform/tween/Juggler.h"
#include "zintaro/game/settings/AssetsList.h"
#include "zintaro/game/settings/DataAccessor.h"
#include "zintaro/gameplay/board/events/GameEvent.h"
#include "zintaro/gameplay/board/utils/GameProperties.h"

namespace zintaro::game::panels::levels {

namespace {
using gameplay::board::events::GameEvent;
using platform::scene::TouchPhase;
using platform::tween::Juggler;
// Positions in the box's own coordinates. The arrows lie equally far, 210, from the indicator's x.
constexpr float ARROW_Y = 350;
constexpr float ARROW_LEFT_X = 30;
constexpr float ARROW_RIGHT_X = 450;
constexpr float INDICATOR_X = 240;
constexpr float INDICATOR_Y = 640;
}  // namespace

// The index counts within one page, and the remainder is its column: i = BUTTONS_PER_ROW is back
// in column 0. Truncation puts the centre on a whole unit.
float LevelsBox::tileCentreX(int i) {
    return std::trunc(GAP_SIDES + float(i % BUTTONS_PER_ROW) * (tileSide() + BUTTON_GAP_X) + tileSide() / 2);
}

float LevelsBox::tileCentreY(int i) {
    // The division is done on integers before the cast, giving a whole row number. Dividing as
    // floats would slant each row downwards.
    return std::trunc(GAP_TOP + float(i / BUTTONS_PER_ROW) * (tileSide() + BUTTON_GAP_Y) + tileSide() / 2);
}

LevelsBox::LevelsBox(core::app::IApplicationContext& context)
    : _context(context), _eventBus(context.getRealization<core::eventbus::IQovEventBus>()) {}

LevelsBox::~LevelsBox() = default;

void LevelsBox::initialize() {
    auto* textures = _context.getRealization<core::assets::textureManager::ITextureManager>();
    auto* sounds = _context.getRealization<core::sounds::ISoundManager>();
    auto& data = settings::DataAccessor::instance();
    std::vector<settings::levels::LevelInfo>* levels = data.levelSystem() ? &data.levelSystem()->levels() : nullptr;
    const int count = levels ? int(levels->size()) : 0;
    // Rounds up, so one level more than a full page opens another page, and no levels give no
    // pages.
    const int pagesCount = (count + BUTTONS_PER_PAGE - 1) / BUTTONS_PER_PAGE;
    for (int p = 0; p < pagesCount; ++p) {
        auto page = std::make_shared<platform::scene::Sprite>();
        page->setName("page" + std::to_string(p));
        addChild(page);
        _pages.push_back(page);
        for (int i = 0; i < BUTTONS_PER_PAGE && p * BUTTONS_PER_PAGE + i < count; ++i) {
            const int n = p * BUTTONS_PER_PAGE + i;
            settings::levels::LevelInfo& info = (*levels)[size_t(n)];
            auto tile = std::make_shared<LevelSelectButton>(textures, sounds);
            tile->initialize(info, tileSide(), tileSide());
            tile->setX(tileCentreX(i));
            tile->setY(tileCentreY(i));
            tile->addEventListener(GameEvent::LEVEL_SELECT_BUTTON_CLICKED, this, &LevelsBox::onLevelButtonClicked);
            page->addChild(tile);
            _tiles.push_back(tile);
            // Levels are visited in ascending order, so the final call carries the index of the
            // last playable one. The opening page below is worked out from this value.
            if (info.isPlayableLevel && data.playerData()) data.playerData()->setHighestLevelCompleted(n);
        }
    }
    // Only the current page shows, whatever lies beside the canvas on a wide window.
    setClipRect(platform::scene::Rectangle{0, 0, PAGE_WIDTH, PAGE_HEIGHT});
    // Added after the pages, so the arrows lie above them and receive the touches there. An arrow
    // without artwork stays null and is skipped everywhere.
    _arrowLeft = makeArrow("arrowLeft", "arrow_enable_left", "arrow_enable_over_left", ARROW_LEFT_X, ARROW_Y);
    _arrowRight = makeArrow("arrowRight", "arrow_enable", "arrow_enable_over", ARROW_RIGHT_X, ARROW_Y);
    if (_arrowLeft) _arrowLeft->addEventListener(platform::events::Event::TRIGGERED, this, &LevelsBox::onArrowLeft);
    if (_arrowRight) _arrowRight->addEventListener(platform::events::Event::TRIGGERED, this, &LevelsBox::onArrowRight);

    const int highest = data.playerData() ? data.playerData()->highestLevelCompleted() : 0;
    // Clamped to an existing page: with 3 pages a quotient of 5 opens page 2. With no pages it is
    // 0, and setCurrentPage then returns at once.
    const int opening = std::min(std::max(highest / BUTTONS_PER_PAGE, 0), std::max(pagesCount - 1, 0));
    _pageIndicator = std::make_shared<PageIndicator>();
    _pageIndicator->initialize(textures, pagesCount, opening);
    _pageIndicator->setX(INDICATOR_X);
    _pageIndicator->setY(INDICATOR_Y);
    _pageIndicator->addEventListener(PageIndicator::DOT_ACTIVATE_EVENT_TYPE, this, &LevelsBox::onDotActivate);
    addChild(_pageIndicator);

    _isDragging = false;
    _isTurning = false;
    _currentPage = opening;
    // The indicator must exist by now, as endTurn reports the page to it. This call also gives the
    // pages their first positions, since they were all created at the origin.
    setCurrentPage(opening, false);
}

std::shared_ptr<core::ui::guiSystem::UIButton> LevelsBox::makeArrow(const char* name, const char* up, const char* hover,
                                                                   float x, float y) {
    auto* textures = _context.getRealization<core::assets::textureManager::ITextureManager>();
    auto upTexture = textures ? textures->getTextureInAtlas(up) : nullptr;
    if (!upTexture) {
        platform::log::error("levels", std::string("the level grid's region \"") + up + "\" is in no loaded atlas");
        return nullptr;
    }
    // A found up texture proves that textures is not null, so the hover lookup needs no test of
    // its own.
    auto arrow = std::make_shared<core::ui::guiSystem::UIButton>(name, _context, upTexture, nullptr, std::nullopt, nullptr,
                                                                 textures->getTextureInAtlas(hover));
    arrow->setName(name);
    arrow->setScale(1.0f / float(settings::AssetsList::resolutionIndex));
    // Pivots are in unscaled texture units, so they are not divided by the resolution index.
    arrow->setPivotX(upTexture->frameWidth() / 2);
    arrow->setPivotY(upTexture->frameHeight() / 2);
    arrow->setX(x);
    arrow->setY(y);
    addChild(arrow);
    return arrow;
}

// Pages out of range are ignored, so callers may pass current - 1 or + 1 freely. During a turn a
// new request is dropped unless forced; a forced one finishes the running turn first.
void LevelsBox::setCurrentPage(int page, bool animate, bool force) {
    if (page < 0 || page >= pagesCount()) return;
    if (_isTurning && !force) return;
    // Must run before _currentPage changes, so the indicator is told the page of the turn being
    // cut short.
    if (_isTurning) endTurn();
    _currentPage = page;
    _isTurning = true;
    if (_turnEnd) _turnEnd->kill();
    // The timer, not the tweens, ends the turn, so an unanimated change takes the same path with a
    // delay of 0.
    _turnEnd = Juggler::main().delayedCall(animate ? TURN_SECONDS : 0, [this] { endTurn(); });
    for (size_t p = 0; p < _pages.size(); ++p) {
        auto& layer = _pages[p];
        // An old tween would keep pulling the page to its former place. The new one starts from
        // wherever the page is now, including a drag's offset.
        Juggler::main().killTweensOf(layer.get());
        layer->setTouchable(false);
        // Pages stand in a row with the current one at 0: on page 2, page 1 is at -PAGE_WIDTH and
        // page 3 at +PAGE_WIDTH. The cast to int keeps the difference signed; unsigned, 0 - 1
        // would wrap round.
        const float to = float(int(p) - _currentPage) * PAGE_WIDTH;
        if (animate)
            Juggler::main().tween(layer, TURN_SECONDS, platform::tween::Ease::BACK_OUT)->animate("x", to);
        else
            layer->setX(to);
    }
    // At either end the arrow leading nowhere is hidden; a single page hides both.
    if (_arrowLeft) _arrowLeft->setVisible(_currentPage > 0);
    if (_arrowRight) _arrowRight->setVisible(_currentPage < pagesCount() - 1);
}

// Reached from the timer or from a forced turn. Killing the timer in the second case keeps it from
// ending the following turn too early.
void LevelsBox::endTurn() {
    if (_turnEnd) _turnEnd->kill();
    _turnEnd.reset();
    _isTurning = false;
    for (auto& layer : _pages) layer->setTouchable(true);
    if (_pageIndicator) _pageIndicator->setCurrentPage(_currentPage);
}

void LevelsBox::onLevelButtonClicked(platform::events::Event& event) {
    // A click that comes while a drag is under way is dropped, so swiping across tiles does not
    // choose a level.
    if (_isDragging || !_eventBus) return;
    _eventBus->dispatchSceneEventWith(GameEvent::LEVEL_SELECTED,
                                      platform::data::Value::map({{"level", event.data()["levelNum"].asInt()}}));
}

void LevelsBox::onArrowLeft(platform::events::Event&) {
    if (auto* sounds = _context.getRealization<core::sounds::ISoundManager>()) sounds->playSound("ButtonClick");
    // Arrows force the turn, so quick presses step on page by page without waiting for the
    // animation.
    setCurrentPage(_currentPage - 1, true, true);
}

void LevelsBox::onArrowRight(platform::events::Event&) {
    if (auto* sounds = _context.getRealization<core::sounds::ISoundManager>()) sounds->playSound("ButtonClick");
    setCurrentPage(_currentPage + 1, true, true);
}

// Unlike the arrows, a dot pressed during a turn is ignored.
void LevelsBox::onDotActivate(platform::events::Event& event) { setCurrentPage(int(event.data()["index"].asInt()), true, false); }

void LevelsBox::stopPageTweens() {
    for (auto& layer : _pages) Juggler::main().killTweensOf(layer.get());
}

// The offset shifts the whole row from its resting place, so 0 puts the current page exactly at
// the box's left edge.
void LevelsBox::placePages(float offset) {
    for (size_t p = 0; p < _pages.size(); ++p) _pages[p]->setX(offset + float(int(p) - _currentPage) * PAGE_WIDTH);
}

void LevelsBox::onTouch(platform::events::Event& event, platform::scene::DisplayObject* target) {
    if (_isTurning) return;
    auto* touches = dynamic_cast<platform::scene::TouchEvent*>(&event);
    if (!touches) return;
    if (const auto* began = touches->getTouch(target, TouchPhase::Began)) {
        // All three start equal, so a touch without movement measures neither distance nor flick.
        _touchDownX = _previousX = _secondPreviousX = began->globalX;
        return;
    }
    if (const auto* moved = touches->getTouch(target, TouchPhase::Moved)) {
        const float x = moved->globalX;
        if (!_isDragging && std::fabs(_touchDownX - x) > DRAG_START) {
            _isDragging = true;
            // The drag is measured from where the threshold was crossed, not from the touch-down
            // point. Otherwise the pages would jump by DRAG_START as the drag begins.
            _touchDownX = x;
            stopPageTweens();
        } else if (_isDragging) {
            const double stageWidth = gameplay::board::utils::GameProperties::StageDimensions.x;
            // Touch positions are in stage units and pages in box units, so a finger crossing the
            // whole stage moves the row by one page width. Without a known stage width the raw
            // distance is used.
            float offset = stageWidth > 0 ? float((x - _touchDownX) * PAGE_WIDTH / stageWidth) : x - _touchDownX;
            // Pulling beyond the first or last page is scaled by EDGE_DAMPING. With a single page,
            // both directions are.
            if ((_currentPage == 0 && offset > 0) || (_currentPage == pagesCount() - 1 && offset < 0)) offset *= EDGE_DAMPING;
            placePages(offset);
        }
        _secondPreviousX = _previousX;
        _previousX = x;
        return;
    }
    if (const auto* ended = touches->getTouch(target, TouchPhase::Ended); ended && _isDragging) {
        const float x = ended->globalX;
        // Measured from the move before the last one, which gives the speed at release: moves at
        // 100, 130 and 160 leave 130 here, so a release at 165 is a flick of 35.
        const float flick = x - _secondPreviousX;
        int to = _currentPage;
        // Distance or flick is enough on its own. The rightward test comes first, so a long drag
        // to the right still goes back a page even if it ends in a leftward flick.
        if (x - _touchDownX > TURN_DISTANCE || flick > TURN_FLICK)
            to = std::max(0, _currentPage - 1);
        else if (x - _touchDownX < -TURN_DISTANCE || flick < -TURN_FLICK)
            to = std::min(pagesCount() - 1, _currentPage + 1);
        // Called even when the page stays the same, because this is what slides the dragged row
        // back into place.
        setCurrentPage(to, true, false);
        _isDragging = false;
    }
}

void LevelsBox::dispose() {
    stopPageTweens();
    // The timer's callback holds a plain pointer to this box, so it has to be killed before the
    // box goes away.
    if (_turnEnd) _turnEnd->kill();
    _turnEnd.reset();
    if (_arrowLeft) _arrowLeft->removeEventListener(platform::events::Event::TRIGGERED, this, &LevelsBox::onArrowLeft);
    if (_arrowRight) _arrowRight->removeEventListener(platform::events::Event::TRIGGERED, this, &LevelsBox::onArrowRight);
    if (_pageIndicator)
        _pageIndicator->removeEventListener(PageIndicator::DOT_ACTIVATE_EVENT_TYPE, this, &LevelsBox::onDotActivate);
    for (auto& tile : _tiles) {
        tile->removeEventListener(GameEvent::LEVEL_SELECT_BUTTON_CLICKED, this, &LevelsBox::onLevelButtonClicked);
        // _tiles still holds each tile here, which keeps it alive while destroy takes it off its
        // page. The list is cleared only afterwards.
        tile->destroy();
    }
    _tiles.clear();
    if (_arrowLeft) _arrowLeft->destroy();
    if (_arrowRight) _arrowRight->destroy();
    Sprite::dispose();
}

}  // namespace zintaro::game::panels::levels
