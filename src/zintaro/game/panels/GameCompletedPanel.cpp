/*
 * Shows a localised message in a centred frame over a scrim and closes on a touch, once a short
 * lock has run out. assetsLoaded builds the box, starts listening for touches at once and
 * schedules allowToClosePopup; until that call hidePanel drops what it receives. Closing goes
 * through the panel manager, and dispose removes the listener and the box.
 */
#include "zintaro/game/panels/GameCompletedPanel.h"

#include "core/app/IApplicationContext.h"
#include "core/localization/ILocalizationManager.h"
#include "core/panels/panelManager/IPanelManager.h"
#include "core/ui/components/textfield/QovTextField.h"
#include "platform/scene/TouchEvent.h"
#include "platform/tween/Juggler.h"
#include "zintaro/game/settings/AssetsList.h"
#include "zintaro/utils/LocalizationUtils.h"

namespace zintaro::game::panels {

using core::ui::components::textfield::QovTextField;
using platform::scene::TouchEvent;

GameCompletedPanel::GameCompletedPanel(core::app::IApplicationContext& context) : BaseZintaroPanel(context) {}

GameCompletedPanel::~GameCompletedPanel() = default;

void GameCompletedPanel::assetsLoaded() {
    BaseZintaroPanel::assetsLoaded();
    createScrim();
    _box = std::make_shared<platform::scene::Sprite>();
    buildLayout(LAYOUT, *_box);
    // The frame is centred by its real bounds, since its content need not start at 0: with x = -10
    // and width 200 its middle is at 90, so the box goes to mri(480) / 2 - 90.
    const auto bounds = _box->getBounds(_box.get());
    _box->setX(mri(480) / 2 - (bounds.x + bounds.width / 2));
    _box->setY(mri(740) / 2 - (bounds.y + bounds.height / 2));
    _contentLayer->addChild(_box);

    std::string message;
    if (auto* texts = _context.getRealization<core::localization::ILocalizationManager>())
        message = utils::LocalizationUtils::getString(*texts, TEXT_ID);
    // The text box is the background's (the first element of the frame).
    platform::scene::Rectangle area = _box->getBounds(_box.get());
    // With an empty layout the area stays that of the whole box.
    if (_box->numChildren() > 0) area = _box->getChildAt(0)->getBounds(_box.get());
    _text = std::make_shared<QovTextField>(area.width, area.height, message, "berlin-sans-demi-white", mri(TEXT_SIZE));
    _text->setX(area.x);
    _text->setY(area.y);
    _text->setTouchable(false);
    _box->addChild(_text);

    addEventListener(TouchEvent::TOUCH, this, &GameCompletedPanel::hidePanel);
    // On the animation clock, holding the popup weakly.
    platform::tween::Juggler::main().delayedCall(LOCKED_SECONDS, whileAlive([this] { allowToClosePopup(); }));
    setScale(float(1.0 / settings::AssetsList::resolutionIndex));
    onResized();
}

void GameCompletedPanel::allowToClosePopup() { _isAllowedToClose = true; }

void GameCompletedPanel::hidePanel(platform::events::Event& event) {
    auto& touch = static_cast<TouchEvent&>(event);
    // The touch must begin after the lock ends; a finger already down by then does not close the
    // popup when it moves or lifts.
    if (!_isAllowedToClose || !touch.getTouch(this, platform::scene::TouchPhase::Began)) return;
    if (auto* panels = _context.getRealization<core::panels::panelManager::IPanelManager>()) panels->close(this);
}

void GameCompletedPanel::dispose() {
    // A second call returns here, so the base class is disposed once.
    if (isDisposed()) return;
    removeEventListener(TouchEvent::TOUCH, this, &GameCompletedPanel::hidePanel);
    if (_text) _text->removeFromParent(true);
    _text.reset();
    if (_box) _box->removeFromParent(true);
    _box.reset();
    BaseZintaroPanel::dispose();
}

}  // namespace zintaro::game::panels
