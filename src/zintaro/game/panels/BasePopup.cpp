/*
 * Builds a popup's body, runs its entrance and exit tweens, and finally asks the panel manager to
 * close it. A derived popup calls buildBack, places the body, then calls startShowAnimation, which
 * takes the body's position at that moment as its goal. The exit goes through popOut, and it is
 * the end of the body's tween, not the scrim's, that leads to onCompletedHideAnimation. The tweens
 * run on the shared main Juggler, so dispose has to stop them itself.
 */
#include "zintaro/game/panels/BasePopup.h"

#include "core/app/IApplicationContext.h"
#include "core/panels/panelManager/IPanelManager.h"
#include "core/ui/components/textfield/QovTextField.h"
#include "platform/scene/TouchEvent.h"
#include "platform/tween/Juggler.h"

namespace zintaro::game::panels {

using platform::tween::Ease;
using platform::tween::Juggler;

BasePopup::BasePopup(core::app::IApplicationContext& context) : BaseZintaroPanel(context) {}

BasePopup::~BasePopup() = default;

std::shared_ptr<core::ui::components::textfield::QovTextField> BasePopup::makeTextForButton(
    platform::scene::DisplayObjectContainer& container, const std::string& text) {
    const auto bounds = container.getBounds(&container);
    auto field = std::make_shared<core::ui::components::textfield::QovTextField>(
        bounds.width, bounds.height, text, BUTTON_FONT, mri(BUTTON_FONT_SIZE));
    field->setX(bounds.x);
    field->setY(bounds.y);
    field->setTouchable(false);
    container.addChild(field);
    return field;
}

void BasePopup::startShowAnimation() { popIn(SCRIM_SHOWN_ALPHA, SHOW_OFFSET_X); }

void BasePopup::popIn(double scrimAlpha, double offsetX) {
    // Tweens left from an earlier show or hide would keep writing the same properties, so they go
    // first.
    killAllTweens();
    if (_scrim) {
        _scrim->setAlpha(0);
        Juggler::main().tween(_scrim, SHOW_SECONDS)->animate("alpha", scrimAlpha);
    }
    if (_back) {
        // The present x is where the slide ends, so the body must be placed before this call: with
        // x = 50 and an offset of 100 it starts at 150 and returns to 50.
        const double x = _back->x();
        _back->setAlpha(0);
        _back->setScaleX(float(SHOW_START_SCALE_X));
        _back->setX(float(x + offsetX));
        Juggler::main()
            .tween(_back, SHOW_SECONDS, Ease::BACK_OUT)
            ->animate("alpha", 1)
            .animate("scaleX", 1)
            .animate("x", x);
    }
}

void BasePopup::startHideAnimation() {
    // popOut returns null only without a body, so _back can be read here. The drop joins the fade
    // in one tween, and both end together before the completion call.
    if (auto tween = popOut(HIDE_SCRIM_SECONDS, HIDE_SECONDS, Ease::BACK_IN))
        tween->animate("y", _back->y() + HIDE_DROP).animate("scaleY", HIDE_SCALE_Y);
}

std::shared_ptr<platform::tween::Tween> BasePopup::popOut(double scrimSeconds, double bodySeconds, std::string_view ease) {
    _hiding = true;
    if (_scrim) {
        // A fade-in still running would work against the fade-out.
        Juggler::main().killTweensOf(_scrim.get());
        Juggler::main().tween(_scrim, scrimSeconds)->animate("alpha", 0);
    }
    if (!_back) {
        // No tween exists whose end could report, so the close is requested before the caller gets
        // its null.
        onCompletedHideAnimation();
        return nullptr;
    }
    Juggler::main().killTweensOf(_back.get());
    auto tween = Juggler::main().tween(_back, bodySeconds, ease);
    tween->animate("alpha", 0);
    // The tween holds the popup weakly: a popup disposed meanwhile is not reached.
    tween->onComplete(whileAlive([this] { onCompletedHideAnimation(); }));
    return tween;
}

void BasePopup::onCompletedHideAnimation() {
    if (auto* panels = _context.getRealization<core::panels::panelManager::IPanelManager>()) panels->close(this);
}

void BasePopup::killAllTweens() {
    if (_scrim) Juggler::main().killTweensOf(_scrim.get());
    if (_back) Juggler::main().killTweensOf(_back.get());
}

void BasePopup::buildBack(const std::string& layout, core::ui::guiSystem::ControlDictionary* controls) {
    createScrim();
    _back = std::make_shared<platform::scene::Sprite>();
    buildLayout(layout, *_back, controls);
    centreBack();
    _contentLayer->addChild(_back);
}

void BasePopup::centreBack() { centreOn(mri(480) / 2, mri(740) / 2); }

void BasePopup::centreOn(float x, float y) {
    if (!_back) return;
    const auto bounds = _back->getBounds(_back.get());
    // The centre is measured in the body's own space, so it is scaled before being subtracted.
    // With bounds.x = -10, width 200, scale 1 and x = 240, the centre is 90 and the body goes to
    // 150.
    _back->setX(x - (bounds.x + bounds.width / 2) * _back->scaleX());
    _back->setY(y - (bounds.y + bounds.height / 2) * _back->scaleY());
}

platform::scene::Rectangle BasePopup::backArea() const {
    if (!_back) return {};
    // Only the first child is measured, so controls that stick out of it do not enlarge the area.
    if (_back->numChildren() > 0) return _back->getChildAt(0)->getBounds(_back.get());
    return _back->getBounds(_back.get());
}

void BasePopup::closeOnAnyTouch() {
    if (_closesOnTouch) return;
    _closesOnTouch = true;
    addEventListener(platform::scene::TouchEvent::TOUCH, this, &BasePopup::onAnyTouch);
}

void BasePopup::onAnyTouch(platform::events::Event& event) {
    auto& touch = static_cast<platform::scene::TouchEvent&>(event);
    // Without the isHiding test a second tap would start the exit again in the middle of the
    // first.
    if (isHiding() || !touch.getTouch(this, platform::scene::TouchPhase::Began)) return;
    startHideAnimation();
}

void BasePopup::dispose() {
    if (isDisposed()) return;
    if (_closesOnTouch) removeEventListener(platform::scene::TouchEvent::TOUCH, this, &BasePopup::onAnyTouch);
    // Runs while _scrim and _back are still set, because tweens are found through those pointers.
    killAllTweens();
    if (_back) {
        _back->removeFromParent(true);
        _back.reset();
    }
    BaseZintaroPanel::dispose();
}

}  // namespace zintaro::game::panels
