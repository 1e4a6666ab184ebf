/*
 * Shows a framed text over a scrim, fades both in, and takes them away after a tap or a delay.
 * assetsLoaded builds the parts and arms one of the two triggers; both lead to startHideAnimation,
 * whose frame tween ends by asking the panel manager to close the panel. Setting a delay removes
 * the tap listener. Scene hiding and dispose both stop the timer, and dispose also ends the tweens
 * before the frame goes.
 */
#include "zintaro/game/panels/DefaultMessagePanel.h"

#include "core/app/IApplicationContext.h"
#include "core/panels/panelManager/IPanelManager.h"
#include "core/ui/components/textfield/QovTextField.h"
#include "platform/scene/TouchEvent.h"
#include "platform/tween/Juggler.h"
#include "zintaro/game/settings/AssetsList.h"
#include "zintaro/gameplay/board/base/DelayTimer.h"

namespace zintaro::game::panels {

using core::ui::components::textfield::QovTextField;
using platform::tween::Juggler;

DefaultMessagePanel::DefaultMessagePanel(core::app::IApplicationContext& context) : BaseZintaroPanel(context) {}

DefaultMessagePanel::~DefaultMessagePanel() = default;

void DefaultMessagePanel::assetsLoaded() {
    BaseZintaroPanel::assetsLoaded();
    listenForTaps(true);
    createScrim();
    _frame = std::make_shared<platform::scene::Sprite>();
    buildLayout("goal.xml", *_frame);
    _frame->setPosition(mri(480) / 2 - _frame->width() / 2, mri(740) / 2 - _frame->height() / 2);
    _contentLayer->addChild(_frame);
    _text = std::make_shared<QovTextField>(_frame->width(), _frame->height(), "", FONT, mri(FONT_SIZE), 0xFFFFFF);
    _text->setHAlign("center");
    _text->setVAlign("center");
    _frame->addChild(_text);
    setMessage(data()["message"].str());

    auto& juggler = Juggler::main();
    if (_scrim) {
        juggler.killTweensOf(_scrim.get());
        _scrim->setAlpha(0);
        juggler.tween(_scrim.get(), SHOW_TIME)->animate("alpha", SCRIM_ALPHA);
    }
    juggler.killTweensOf(_frame.get());
    _frame->setAlpha(0);
    juggler.tween(_frame.get(), SHOW_TIME)->animate("alpha", 1);

    const int autoHide = int(data()["autoHideTime"].asInt(0));
    // A missing or zero time leaves the tap listener from above in place, so the message stays
    // until it is touched.
    if (autoHide != 0) setAutoHideTime(autoHide);

    // The index becomes a float before the division: 1 / 2 in integers would be 0 and hide the
    // panel, while here an index of 2 gives 0.5.
    const float r = float(settings::AssetsList::resolutionIndex);
    setScale(1 / r);
    onResized();
}

void DefaultMessagePanel::setMessage(std::string_view text) {
    if (_text) _text->setText(text);
}

void DefaultMessagePanel::setAutoHideTime(int milliseconds) {
    listenForTaps(false);
    // The running timer is stopped first, so a second call restarts the delay and leaves no
    // earlier hide pending.
    if (_timer) _timer->dispose();
    _timer = std::make_shared<gameplay::board::base::DelayTimer>(eventBus(), double(milliseconds),
                                                                 whileAlive([this] { startHideAnimation(); }));
}

void DefaultMessagePanel::listenForTaps(bool on) {
    // The flag keeps adding and removing paired, so dispose may call this whatever the state.
    if (on == _listeningForTaps) return;
    _listeningForTaps = on;
    if (on) addEventListener(platform::scene::TouchEvent::TOUCH, this, &DefaultMessagePanel::onTouch);
    else removeEventListener(platform::scene::TouchEvent::TOUCH, this, &DefaultMessagePanel::onTouch);
}

void DefaultMessagePanel::onTouch(platform::events::Event& event) {
    auto* touch = dynamic_cast<platform::scene::TouchEvent*>(&event);
    if (touch && touch->getTouch(this, platform::scene::TouchPhase::Began)) startHideAnimation();
}

void DefaultMessagePanel::startHideAnimation() {
    if (isDisposed() || !_frame) return;
    auto& juggler = Juggler::main();
    if (_scrim) {
        juggler.killTweensOf(_scrim.get());
        juggler.tween(_scrim.get(), HIDE_TIME)->animate("alpha", 0);
    }
    // The closing hangs on the frame's tween because the scrim may be absent. Another call while
    // hiding replaces both fades with new ones.
    juggler.killTweensOf(_frame.get());
    juggler.tween(_frame.get(), HIDE_TIME, platform::tween::Ease::QUINT_IN)
        ->animate("alpha", FRAME_HIDDEN_ALPHA)
        .onComplete(whileAlive([this] {
            if (auto* panels = _context.getRealization<core::panels::panelManager::IPanelManager>()) panels->close(this);
        }));
}

void DefaultMessagePanel::stopAutoHide() {
    // A timer is never freed inside its own callback: it goes with the panel.
    if (_timer) _timer->dispose();
}

void DefaultMessagePanel::doSceneHiding() {
    stopAutoHide();
    BaseZintaroPanel::doSceneHiding();
}

void DefaultMessagePanel::dispose() {
    if (isDisposed()) return;
    listenForTaps(false);
    stopAutoHide();
    // The tweens were started on raw pointers, so they are ended while their targets still exist.
    if (_scrim) Juggler::main().killTweensOf(_scrim.get());
    if (_frame) {
        Juggler::main().killTweensOf(_frame.get());
        _frame->removeFromParent(true);
    }
    BaseZintaroPanel::dispose();
}

}  // namespace zintaro::game::panels
