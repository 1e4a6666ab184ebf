/*
 * Shows one subgoal as a row with a plate, an icon, the count still missing and a localized word
 * beside it. The constructor lays the pieces out from the plate's size and then subscribes to the
 * subgoal, whose events lead to updateCount(). The subgoal is not owned and may be destroyed
 * first, so listen() and updateCount() ask subgoalAlive() before they touch it.
 */
#include "zintaro/gameplay/view/SubGoaFailedView.h"

#include <algorithm>
#include <cmath>

#include "core/app/IApplicationContext.h"
#include "core/assets/textureManager/ITextureManager.h"
#include "core/localization/ILocalizationManager.h"
#include "core/ui/components/textfield/QovTextField.h"
#include "zintaro/gameplay/board/goals/GoalEvent.h"
#include "zintaro/gameplay/board/goals/PowerupSubGoal.h"
#include "zintaro/gameplay/board/goals/SubGoal.h"
#include "zintaro/gameplay/board/powerups/PowerupsHelper.h"
#include "zintaro/gameplay/view/board/tiles/BaseTileView.h"
#include "zintaro/gameplay/view/gui/HudSpace.h"
#include "zintaro/utils/GameUtility.h"
#include "zintaro/utils/LocalizationUtils.h"

namespace zintaro::gameplay::view {

using ::core::ui::components::textfield::QovTextField;
using ::zintaro::gameplay::board::goals::GoalEvent;
using gui::HudSpace;

namespace {
// Design units; the row is built at mri() of them.
constexpr double COUNT_WIDTH = 50, COUNT_LEFT = 38, COUNT_RAISE = 2, FONT_SIZE = 28;
constexpr double LEFT_WIDTH = 50, LEFT_HEIGHT = 30, LEFT_INSET = 6;
constexpr double ICON_SHARE = 0.8, COMBO_SPAN = 43, ICON_LEFT = 3;
// The plate's size when its region is missing, so the pieces still line up.
constexpr double FALLBACK_WIDTH = 200, FALLBACK_HEIGHT = 56;
}  // namespace

SubGoaFailedView::SubGoaFailedView(::zintaro::gameplay::board::goals::SubGoal* subgoal,
                                   ::core::app::IApplicationContext& context)
    : _subgoal(subgoal) {
    // The raw pointer cannot show that the subgoal has been destroyed; this handle can, through
    // expired().
    if (_subgoal) _subgoalLifetime = _subgoal->lifetime();
    auto* textures = context.getRealization<::core::assets::textureManager::ITextureManager>();
    auto* localization = context.getRealization<::core::localization::ILocalizationManager>();

    _back = board::tiles::BaseTileView::regionImage(textures, BACK_REGION);
    if (_back) addChild(_back);
    const float backWidth = _back ? _back->width() : HudSpace::mri(FALLBACK_WIDTH);
    const float backHeight = _back ? _back->height() : HudSpace::mri(FALLBACK_HEIGHT);
    _inner = std::make_shared<platform::scene::Sprite>();
    _inner->setTouchable(false);
    addChild(_inner);

    _countText = std::make_shared<QovTextField>(HudSpace::mri(COUNT_WIDTH), backHeight, "", FONT, HudSpace::mri(FONT_SIZE),
                                                COUNT_COLOR);
    _countText->setHAlign("center");
    _countText->setVAlign("center");
    _countText->setPosition(HudSpace::mri(COUNT_LEFT), -HudSpace::mri(COUNT_RAISE));
    _inner->addChild(_countText);

    // Without a localization manager the text is empty, but the field is still built.
    const std::string left = localization ? zintaro::utils::LocalizationUtils::getString(*localization, "left") : "";
    _leftText = std::make_shared<QovTextField>(HudSpace::mri(LEFT_WIDTH), HudSpace::mri(LEFT_HEIGHT), left, FONT,
                                               HudSpace::mri(FONT_SIZE));
    zintaro::utils::GameUtility::autosizeTexts(*_leftText);
    _leftText->setHAlign("right");
    _leftText->setVAlign("center");
    // The box ends LEFT_INSET before the plate's right edge. On the fallback plate, in design
    // units, it starts at 200 - 6 - 50 = 144, and its top is at (56 - 30) / 2 = 13.
    _leftText->setPosition(backWidth - HudSpace::mri(LEFT_INSET) - HudSpace::mri(LEFT_WIDTH),
                           (backHeight - HudSpace::mri(LEFT_HEIGHT)) / 2);
    _inner->addChild(_leftText);

    // The icon is a square of 0.8 of the plate's height, 44.8 units on the fallback plate.
    const float side = float(ICON_SHARE * backHeight);
    if (auto* powerup = dynamic_cast<::zintaro::gameplay::board::goals::PowerupSubGoal*>(_subgoal)) {
        _icon = ::zintaro::gameplay::board::powerups::PowerupsHelper::makePowerupComboIcon(powerup->powerupComboBit, textures);
        // An icon without children has no size to scale from, so it is left as it is.
        if (_icon && _icon->numChildren() > 0) {
            _icon->alignPivotToCentre();
            _icon->setWidth(side);
            _icon->setHeight(side);
            // The pivot is in the middle, so this is the icon's centre: 21.5 units from the left
            // and half the plate's height down.
            _icon->setPosition(HudSpace::mri(COMBO_SPAN) / 2, backHeight / 2);
        }
    } else if (_subgoal && !_subgoal->IconPath().empty()) {
        if (auto image = board::tiles::BaseTileView::regionImage(textures, _subgoal->IconPath())) {
            _icon = std::make_shared<platform::scene::Sprite>();
            _icon->addChild(image);
            _icon->setWidth(side);
            _icon->setHeight(side);
            // The pivot was not moved here, so the position is that of the corner, and the height
            // left over is halved: (56 - 44.8) / 2 = 5.6 units on the fallback plate.
            _icon->setPosition(HudSpace::mri(ICON_LEFT), (backHeight - side) / 2);
        }
    }
    if (_icon) _inner->addChild(_icon);

    listen(true);
    // The events report later changes only, so the first count is written here.
    updateCount();
}

// Covers a view destroyed without dispose(); after dispose() the _listening flag is false and the
// call does nothing.
SubGoaFailedView::~SubGoaFailedView() { listen(false); }

std::string SubGoaFailedView::countText(const ::zintaro::gameplay::board::goals::SubGoal& subgoal) {
    const double target = subgoal.targetValue();
    // Pieces still on the board for the clear-all kinds, else what is missing
    // of the target; never below nothing (a score past its target is done).
    const double missing = target == 0 ? subgoal.value() : target - subgoal.value();
    // With target 500, a value of 120 gives 380, and a value of 620 gives -120, which is raised to
    // 0. With target 0, a value of 12 gives 12. Fractions are cut off, so 2.7 shows as 2.
    return zintaro::utils::GameUtility::addCommas(int64_t(std::trunc(std::max(0.0, missing))));
}

bool SubGoaFailedView::subgoalAlive() const { return _subgoal && !_subgoalLifetime.expired(); }

void SubGoaFailedView::listen(bool on) {
    if (on == _listening) return;
    if (on) {
        // Returns with _listening still false, so the flag is true only after a real subscription.
        if (!subgoalAlive()) return;
        _subgoal->addEventListener(GoalEvent::SUBGOAL_UPDATED, this, &SubGoaFailedView::onUpdated);
        _subgoal->addEventListener(GoalEvent::SUBGOAL_DONE, this, &SubGoaFailedView::onDone);
    } else if (subgoalAlive()) {
        _subgoal->removeEventListener(GoalEvent::SUBGOAL_UPDATED, this, &SubGoaFailedView::onUpdated);
        _subgoal->removeEventListener(GoalEvent::SUBGOAL_DONE, this, &SubGoaFailedView::onDone);
    }
    // Also cleared when the subgoal has already gone, since there is nothing left to unsubscribe
    // from.
    _listening = on;
}

void SubGoaFailedView::updateCount() {
    // Once the subgoal has gone, the row keeps the last count it showed.
    if (!_countText || !subgoalAlive()) return;
    // A long count ("12,500") shrinks into its box on one line rather than losing digits.
    _countText->setFontSize(HudSpace::mri(FONT_SIZE));
    // The size was set back to full just above, so a short count that follows a shrunken long one
    // does not stay small.
    _countText->setText(countText(*_subgoal));
    zintaro::utils::GameUtility::autosizeTexts(*_countText);
}

void SubGoaFailedView::onUpdated(platform::events::Event&) {
    if (!isDisposed()) updateCount();
}

void SubGoaFailedView::onDone(platform::events::Event&) {
    if (isDisposed()) return;
    // No later update sets the colour back, so the row keeps it.
    if (_countText) _countText->setColor(DONE_COLOR);
    updateCount();
}

void SubGoaFailedView::dispose() {
    if (isDisposed()) return;
    // Must come before the pointer is cleared, because the listeners are removed through it.
    listen(false);
    _subgoal = nullptr;
    _subgoalLifetime.reset();
    // The loop runs over the members' addresses, so reset() empties the members themselves and not
    // copies. Both texts and the icon leave _inner before _inner itself is removed.
    for (auto* piece : {&_countText, &_leftText}) {
        if (*piece) (*piece)->removeFromParent(true);
        piece->reset();
    }
    if (_icon) _icon->removeFromParent(true);
    _icon.reset();
    if (_inner) _inner->removeFromParent(true);
    _inner.reset();
    if (_back) _back->removeFromParent(true);
    _back.reset();
    Sprite::dispose();
}

}  // namespace zintaro::gameplay::view
