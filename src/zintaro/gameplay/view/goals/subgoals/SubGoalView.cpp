/*
 * Shows one subgoal's progress and keeps it current by listening to the subgoal's events. The
 * constructor builds the back, the icon and the label, then works out how wide the value may be
 * before showing it for the first time. After that each update event redraws the value with a
 * bounce, and the done event fades it out and brings in the check mark. The tweens run on the
 * shared main juggler, so disposal has to stop them as well as the listening.
 */
#include "zintaro/gameplay/view/goals/subgoals/SubGoalView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/ui/components/textfield/QovTextField.h"
#include "platform/tween/Juggler.h"
#include "zintaro/gameplay/board/goals/GoalEvent.h"
#include "zintaro/gameplay/board/goals/PowerupSubGoal.h"
#include "zintaro/gameplay/board/goals/SubGoal.h"
#include "zintaro/gameplay/board/powerups/PowerupsHelper.h"
#include "zintaro/gameplay/view/board/tiles/BaseTileView.h"
#include "zintaro/gameplay/view/gui/HudSpace.h"
#include "zintaro/utils/GameUtility.h"

namespace zintaro::gameplay::view::goals::subgoals {

using ::core::ui::components::textfield::QovTextField;
using ::zintaro::gameplay::board::goals::GoalEvent;
using gui::HudSpace;
using platform::tween::Ease;
using platform::tween::Juggler;

namespace {
constexpr const char* FONT = "berlin-sans-demi-small";
constexpr float CHECK_GAP = 6;  // not scaled by the texture set
constexpr float LABEL_MARGIN = 5;  // between the value and the back's edge: its border and a little air
}  // namespace

SubGoalView::SubGoalView(::zintaro::gameplay::board::goals::SubGoal* subgoal, ::core::assets::textureManager::ITextureManager* textures)
    : _tm(textures), _subgoal(subgoal) {
    setScale(VIEW_SCALE);
    listen(true);

    _back = board::tiles::BaseTileView::regionImage(_tm, "goal_back");
    if (_back) {
        _back->alignPivotToCentre();
        addChild(_back);
    }
    _content = std::make_shared<platform::scene::Sprite>();
    addChild(_content);

    // A target of zero counts as no target: the value then stands alone, in the larger font.
    const bool hasTarget = _subgoal && _subgoal->targetValue() != 0;
    _labelSize = HudSpace::mri(hasTarget ? 20 : 26);
    _label = std::make_shared<QovTextField>(HudSpace::mri(40), HudSpace::mri(50), "", FONT, _labelSize);
    // The pivot is the centre of the 40 x 50 box; widened to the back, the
    // value then stands right of the icon (without an icon: below).
    _label->alignPivot();
    if (_back) _label->setWidth(_back->width());
    _label->setHAlign("center");
    _label->setPosition(HudSpace::mri(-2), HudSpace::mri(-3));
    _label->setTouchable(false);
    _content->addChild(_label);

    // A powerup subgoal composes its icon from its combination bits; other subgoals name a region
    // through IconPath.
    if (auto* powerup = dynamic_cast<::zintaro::gameplay::board::goals::PowerupSubGoal*>(_subgoal)) {
        _icon = ::zintaro::gameplay::board::powerups::PowerupsHelper::makePowerupComboIcon(powerup->powerupComboBit, _tm);
        // A combination icon can come back without pictures. It is then left unsized, and the
        // width check below treats it as no icon at all.
        if (_icon->numChildren() > 0) {
            _icon->alignPivotToCentre();
            _icon->setWidth(HudSpace::mri(28));
            _icon->setHeight(HudSpace::mri(28));
        }
    } else if (_subgoal && !_subgoal->IconPath().empty()) {
        if (auto image = board::tiles::BaseTileView::regionImage(_tm, _subgoal->IconPath())) {
            _icon = std::make_shared<platform::scene::Sprite>();
            _icon->addChild(image);
            _icon->alignPivotToCentre();
            // The icon is square, at 0.6 of the back's height: a back 100 high gives a side of 60.
            // Without a back, a height of 70 design pixels is assumed.
            const float side = 0.6f * (_back ? _back->height() : HudSpace::mri(70));
            _icon->setWidth(side);
            _icon->setHeight(side);
        }
    }
    if (_icon) {
        _icon->setPosition(HudSpace::mri(-16), 0);
        _icon->setTouchable(false);
        _content->addChild(_icon);
    }
    // Without an icon beside it (a score) the value stands in the middle of
    // the back, shrunk when it must to stay a margin inside its edges; beside
    // an icon (counts of a few digits) it is shrunk only to keep to one line.
    _labelFitWidth = _label->width();
    if (!(_icon && _icon->numChildren() > 0)) {
        _label->alignPivot();
        // With a back 100 wide and a texture scale of 1 the value gets 100 - 2 x 5 = 90. The floor
        // of 1 keeps the width positive on a very narrow back.
        if (_back) _labelFitWidth = std::max(1.0f, _back->width() - 2 * HudSpace::mri(LABEL_MARGIN));
    }
    showValue();
}

// After dispose() the subgoal pointer is null and this does nothing; otherwise it takes the view
// off the subgoal, which would be left calling a destroyed object.
SubGoalView::~SubGoalView() { listen(false); }

void SubGoalView::listen(bool on) {
    // The flag makes repeated calls harmless, so the handlers are added and removed in pairs.
    if (!_subgoal || on == _listening) return;
    _listening = on;
    if (on) {
        _subgoal->addEventListener(GoalEvent::SUBGOAL_UPDATED, this, &SubGoalView::onUpdated);
        _subgoal->addEventListener(GoalEvent::SUBGOAL_DONE, this, &SubGoalView::onDone);
    } else {
        _subgoal->removeEventListener(GoalEvent::SUBGOAL_UPDATED, this, &SubGoalView::onUpdated);
        _subgoal->removeEventListener(GoalEvent::SUBGOAL_DONE, this, &SubGoalView::onDone);
    }
}

void SubGoalView::showValue() {
    if (!_label || !_subgoal) return;
    std::string text = zintaro::utils::GameUtility::addCommas(int64_t(std::trunc(_subgoal->value())));
    const double target = _subgoal->targetValue();
    // The fraction is dropped on both sides: 12.8 of 30 reads "12/30".
    if (target != 0) text += "/" + std::to_string(int64_t(std::trunc(target)));
    auto& clock = Juggler::main();
    // A bounce still running from the last change would go on moving the scale while the text is
    // measured and fight the new one.
    clock.killTweensOf(_label.get());
    // The value keeps to one line: a text too wide for the box at the
    // label's size is shrunk until it fits (measured unscaled).
    _label->setScale(1);
    _label->setText(text);
    // The last fit may have shrunk the font, so each text starts again from the full size;
    // otherwise a short value after a long one would stay small.
    _label->setFontSize(_labelSize);
    const float boxWidth = _label->width();
    // The box is narrowed only while the text is fitted. Its own width is put back afterwards, so
    // the alignment and the next call start from the same box.
    _label->setWidth(std::min(boxWidth, _labelFitWidth));
    zintaro::utils::GameUtility::autosizeTexts(*_label);
    _label->setWidth(boxWidth);
    _label->setScale(1.4f);
    clock.tween(_label, BOUNCE_TIME, Ease::ELASTIC_OUT)->animate("scaleX", 1).animate("scaleY", 1);
}

void SubGoalView::onUpdated(platform::events::Event&) {
    if (!isDisposed()) showValue();
}

void SubGoalView::onDone(platform::events::Event&) {
    // Once the mark is up, a second done event changes nothing.
    if (isDisposed() || !_label || _checkMark) return;
    auto& clock = Juggler::main();
    // The tween's callback holds the label weakly, so it neither keeps it alive nor touches it
    // once the view has let it go.
    std::weak_ptr<QovTextField> label = _label;
    clock.tween(_label, FADE_TIME, Ease::LINEAR)->animate("alpha", 0).onComplete([label] {
        if (auto l = label.lock(); l && !l->isDisposed()) l->setVisible(false);
    });
    _checkMark = board::tiles::BaseTileView::regionImage(_tm, "check_state");
    if (!_checkMark) return;
    _checkMark->alignPivotToCentre();
    // The pivot is the centre, so half the mark's width plus the gap puts its left edge just right
    // of the label's x: at -2 with a mark 40 wide, x is -2 + 20 + 6 = 24. This has to be worked
    // out before the mark is scaled to 0.1, which would change its width.
    _checkMark->setPosition(_label->x() + _checkMark->width() / 2 + CHECK_GAP, _label->y());
    addChild(_checkMark);
    HudSpace::starsAt(*this, _checkMark->x(), _checkMark->y());
    _checkMark->setScale(0.1f);
    clock.tween(_checkMark, CHECK_TIME, Ease::ELASTIC_OUT)->animate("scaleX", 1).animate("scaleY", 1);
}

void SubGoalView::dispose() {
    if (isDisposed()) return;
    // Tweens go first, while the label and the mark are still held, so none is left running on a
    // released part.
    auto& clock = Juggler::main();
    if (_checkMark) clock.killTweensOf(_checkMark.get());
    if (_label) clock.killTweensOf(_label.get());
    if (_checkMark) _checkMark->removeFromParent(true);
    // Must come before the pointer is cleared, because listen() returns early without a subgoal
    // and the handlers would stay registered.
    listen(false);
    _subgoal = nullptr;
    if (_icon) _icon->removeFromParent(true);
    if (_label) _label->removeFromParent(true);
    if (_content) _content->removeFromParent(true);
    if (_back) _back->removeFromParent(true);
    _checkMark.reset();
    _icon.reset();
    _label.reset();
    _content.reset();
    _back.reset();
    _tm = nullptr;
    Sprite::dispose();
}

}  // namespace zintaro::gameplay::view::goals::subgoals
