/*
 * Gives popups a background sprite that exists from construction, so listeners can be attached to
 * it before drawBackground() adds it to the children.
 */
#include "core/panels/PopupPanel.h"

#include "core/panels/panelManager/PanelManager.h"

namespace core::panels {

PopupPanel::PopupPanel(app::IApplicationContext& context)
    : Panel(context), _background(std::make_shared<platform::scene::Sprite>()) {}

int PopupPanel::layer() const { return panelManager::PanelManager::POPUP; }

void PopupPanel::drawBackground(int width, int height, float alpha) {
    (void)width;
    (void)height;
    (void)alpha;
    addChildAt(_background, 0);
}

}  // namespace core::panels
