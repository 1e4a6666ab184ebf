/*
 * Keeps a touch listener on the background for as long as a dialog is open, and hands subclasses
 * forwarded key events as plain key codes.
 */
#include "core/panels/Dialog.h"

#include "core/panels/panelManager/PanelManager.h"
#include "platform/scene/KeyboardEvent.h"
#include "platform/scene/TouchEvent.h"

namespace core::panels {

Dialog::Dialog(app::IApplicationContext& context) : PopupPanel(context) {}

int Dialog::layer() const { return panelManager::PanelManager::DIALOG; }

void Dialog::open() {
    PopupPanel::open();
    _background->addEventListener(platform::scene::TouchEvent::TOUCH, this, &Dialog::onBackgroundClick);
}

void Dialog::close() {
    // Removed before the base class starts the hide transition, so touches no longer reach the
    // handler while the dialog is closing.
    _background->removeEventListener(platform::scene::TouchEvent::TOUCH, this, &Dialog::onBackgroundClick);
    PopupPanel::close();
}

void Dialog::onBackgroundClick(platform::events::Event& event) { (void)event; }

void Dialog::keyDownHandler(const platform::scene::KeyboardEvent& event) { keyDown(event.keyCode()); }

}  // namespace core::panels
