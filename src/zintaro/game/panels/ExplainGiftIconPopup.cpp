#include "zintaro/game/panels/ExplainGiftIconPopup.h"

#include "core/ui/guiSystem/UIText.h"
#include "platform/scene/TextField.h"
#include "zintaro/analytics/AnalyticsTags.h"
#include "zintaro/analytics/PageViews.h"
#include "zintaro/game/settings/AssetsList.h"

namespace zintaro::game::panels {

ExplainGiftIconPopup::ExplainGiftIconPopup(core::app::IApplicationContext& context) : BasePopup(context) {}

ExplainGiftIconPopup::~ExplainGiftIconPopup() = default;

void ExplainGiftIconPopup::assetsLoaded() {
    BasePopup::assetsLoaded();
    analytics::PageViews::send(_context, analytics::AnalyticsTags::PAGE_EXPLAIN_GIFT_ICON_POPUP);
    core::ui::guiSystem::ControlDictionary controls;
    buildBack(LAYOUT, &controls);
    // The layout's texts come in design units at either texture set (the builder scales
    // positions only), and a text wider than its box shrinks to fit it.
    const float r = float(settings::AssetsList::resolutionIndex);
    for (const auto& [name, control] : controls)
        if (auto* text = dynamic_cast<core::ui::guiSystem::UIText*>(control.get())) {
            text->setScale(r);
            if (text->textfield()) text->textfield()->setAutoScale(true);
        }
    // Centred by the body itself, not by the callout arrow that sticks out to its left.
    if (auto it = controls.find(BODY); it != controls.end()) {
        const auto body = it->second->getBounds(_back.get());
        _back->setX(mri(480) / 2 - (body.x + body.width / 2));
        _back->setY(mri(740) / 2 - (body.y + body.height / 2));
    }
    closeOnAnyTouch();
    _back->setX(_back->x() + mri(OFFSET_RIGHT));
    _back->setY(_back->y() - mri(OFFSET_UP));
    setScale(float(1.0 / settings::AssetsList::resolutionIndex));
    startShowAnimation();
    onResized();
}

void ExplainGiftIconPopup::startShowAnimation() { popIn(SCRIM_SHOWN_ALPHA, mri(SHOW_OFFSET)); }


}  // namespace zintaro::game::panels
