/*
 * Lays out the goal's frame, header, text and icon in assetsLoaded(), then slides the frame in and
 * waits for a tap. Touches are heard from the start, but _tapGateOpen makes onTouch() ignore them
 * until the delayed call in _gate has run. An accepted tap leads to startHideAnimation(), and the
 * end of the frame's slide asks the panel manager to close the panel. The tweens work on raw
 * pointers to the scrim and the frame, so they are stopped before another animation starts and
 * before disposal.
 */
#include "zintaro/game/panels/GoalBannerPanel.h"

#include "core/app/IApplicationContext.h"
#include "core/assets/textureManager/ITextureManager.h"
#include "core/localization/ILocalizationManager.h"
#include "core/panels/panelManager/IPanelManager.h"
#include "core/sounds/ISoundManager.h"
#include "core/ui/components/textfield/QovTextField.h"
#include "platform/scene/TouchEvent.h"
#include "platform/tween/Juggler.h"
#include "zintaro/game/settings/AssetsList.h"
#include "zintaro/gameplay/board/goals/Goal.h"
#include "zintaro/gameplay/view/goals/goal/GoalDisplayInfoFactory.h"

namespace zintaro::game::panels {

using core::ui::components::textfield::QovTextField;
using platform::tween::Juggler;

GoalBannerPanel::GoalBannerPanel(core::app::IApplicationContext& context) : BaseZintaroPanel(context) {}

GoalBannerPanel::~GoalBannerPanel() = default;

void GoalBannerPanel::assetsLoaded() {
    BaseZintaroPanel::assetsLoaded();
    auto* textures = _context.getRealization<core::assets::textureManager::ITextureManager>();
    // Without a goal there is no display info: the header and text stay empty, no icon is made,
    // and the panel still opens and closes as usual.
    auto* goal = data()["goal"].as<gameplay::board::goals::Goal>();
    if (goal) _displayInfo = gameplay::view::goals::goal::GoalDisplayInfoFactory::create(goal, textures);
    _tapGateOpen = false;
    listenForTaps(true);

    createScrim();
    _frame = std::make_shared<platform::scene::Sprite>();
    buildLayout("goal.xml", *_frame);
    // Centres the frame on a 480 by 740 design area, so a frame 400 wide rests at 40. The x is
    // kept because the show animation moves the frame away and needs the place to return to.
    _restX = mri(480) / 2 - _frame->width() / 2;
    _frame->setPosition(_restX, mri(740) / 2 - _frame->height() / 2);
    _contentLayer->addChild(_frame);
    const float frameWidth = _frame->width(), frameHeight = _frame->height();

    auto* texts = _context.getRealization<core::localization::ILocalizationManager>();
    const std::string title = _displayInfo && texts ? texts->getString(_displayInfo->goalTitle()).value_or("") : "";
    _header = std::make_shared<QovTextField>(frameWidth, frameHeight, title, HEADER_FONT, mri(HEADER_SIZE), 0xFFFFFF);
    _header->setHAlign("left");
    _header->setVAlign("top");
    _header->setPosition(mri(43), mri(25));
    _frame->addChild(_header);

    const float r = float(settings::AssetsList::resolutionIndex);
    // The factor r cancels the panel's own 1 / r scale set below: with r = 2, 0.8 * 2 * 0.5 is 0.8
    // again.
    if (_displayInfo) _icon = _displayInfo->getIcon(ICON_SCALE * r);
    if (_icon) {
        const auto bounds = _icon->getBounds(_icon.get());
        // The icon's origin need not be its corner, so its bounds are taken out of the position.
        // At r = 1, bounds from -30 to 30 give x = 360 - 30 = 330, which puts the right edge at
        // 360; the middle lies 25 above the frame's.
        _icon->setPosition(mri(360) - (bounds.x + bounds.width), frameHeight / 2 - mri(25) - (bounds.y + bounds.height / 2));
        _frame->addChild(_icon);
    }
    const std::string text = _displayInfo ? _displayInfo->localizedGoalText(texts) : "";
    // An icon takes 70 more design pixels from the text: in a frame 400 wide, 180 remain instead
    // of 250.
    const float textWidth = frameWidth - mri(_icon ? 220 : 150);
    _criteria = std::make_shared<QovTextField>(textWidth, frameHeight, text, TEXT_FONT, mri(TEXT_SIZE), 0xFFFFFF);
    _criteria->setHAlign("left");
    _criteria->setVAlign("center");
    _criteria->setPosition(mri(64), mri(-15));
    _frame->addChild(_criteria);

    setScale(1 / r);
    onResized();
    startShowAnimation();
}

void GoalBannerPanel::play(const char* sound) {
    if (auto* sounds = _context.getRealization<core::sounds::ISoundManager>()) sounds->playSound(sound);
}

void GoalBannerPanel::stopTweens() {
    auto& juggler = Juggler::main();
    if (_scrim) juggler.killTweensOf(_scrim.get());
    if (_frame) juggler.killTweensOf(_frame.get());
}

void GoalBannerPanel::startShowAnimation() {
    if (isDisposed() || !_frame) return;
    play(APPEAR_SOUND);
    stopTweens();
    if (_scrim) _scrim->setAlpha(SCRIM_ALPHA);
    _frame->setX(-_frame->width());
    auto& juggler = Juggler::main();
    // The delay of 0.2 s and the slide of 0.5 s add up to the 0.7 s of TAP_GATE, so taps count
    // from about the moment the frame comes to rest.
    juggler.tween(_frame.get(), SLIDE_IN_TIME, platform::tween::Ease::QUAD_OUT)->setDelay(SLIDE_IN_DELAY).animate("x", _restX);
    _tapGateOpen = false;
    // On a repeated call the earlier delayed call would open the gate too soon for the new slide.
    if (_gate) _gate->kill();
    _gate = juggler.delayedCall(TAP_GATE, whileAlive([this] {
        _gate.reset();
        _tapGateOpen = true;
    }));
}

// The flag makes repeated calls harmless: the listener is added once, and dispose() can switch it
// off again after the hiding already did.
void GoalBannerPanel::listenForTaps(bool on) {
    if (on == _listening) return;
    _listening = on;
    if (on) addEventListener(platform::scene::TouchEvent::TOUCH, this, &GoalBannerPanel::onTouch);
    else removeEventListener(platform::scene::TouchEvent::TOUCH, this, &GoalBannerPanel::onTouch);
}

void GoalBannerPanel::onTouch(platform::events::Event& event) {
    auto* touch = dynamic_cast<platform::scene::TouchEvent*>(&event);
    // Only a touch that begins with the gate open counts. A finger put down earlier and still held
    // does not close the panel.
    if (!_tapGateOpen || !touch || !touch->getTouch(this, platform::scene::TouchPhase::Began)) return;
    startHideAnimation();
}

void GoalBannerPanel::startHideAnimation() {
    if (isDisposed() || !_frame) return;
    // Comes first, so that a second tap during the slide cannot start the hiding and its sound
    // again.
    listenForTaps(false);
    play(DISAPPEAR_SOUND);
    auto& juggler = Juggler::main();
    stopTweens();
    if (_scrim) juggler.tween(_scrim.get(), SCRIM_OUT_TIME)->animate("alpha", 0);
    // Completion hangs on the frame, whose 0.4 s outlast the scrim's 0.2 s, so the fade is over
    // before the panel is closed.
    juggler.tween(_frame.get(), SLIDE_OUT_TIME, platform::tween::Ease::QUINT_IN)
        ->animate("x", mri(480))
        .onComplete(whileAlive([this] { onCompleted(); }));
}

void GoalBannerPanel::onCompleted() {
    if (auto* panels = _context.getRealization<core::panels::panelManager::IPanelManager>()) panels->close(this);
}

void GoalBannerPanel::dispose() {
    if (isDisposed()) return;
    if (_displayInfo) {
        _displayInfo->dispose();
        _displayInfo.reset();
    }
    listenForTaps(false);
    // Closed early, the panel may still have the gate's call waiting, and it is killed here.
    if (_gate) {
        _gate->kill();
        _gate.reset();
    }
    // Has to precede the removals, while the scrim and frame the tweens point at are still in
    // place.
    stopTweens();
    if (_icon) _icon->removeFromParent(true);
    if (_header) _header->removeFromParent(true);
    if (_criteria) _criteria->removeFromParent(true);
    if (_frame) _frame->removeFromParent(true);
    BaseZintaroPanel::dispose();
}

}  // namespace zintaro::game::panels
