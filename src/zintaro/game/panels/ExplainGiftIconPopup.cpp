#include "zintaro/game/panels/ExplainGiftIconPopup.h"

#include "zintaro/analytics/AnalyticsTags.h"
#include "zintaro/analytics/PageViews.h"
#include "zintaro/game/settings/AssetsList.h"

namespace zintaro::game::panels {

ExplainGiftIconPopup::ExplainGiftIconPopup(core::app::IApplicationContext& context) : BasePopup(context) {}

ExplainGiftIconPopup::~ExplainGiftIconPopup() = default;

void ExplainGiftIconPopup::assetsLoaded() {
    BasePopup::assetsLoaded();
    analytics::PageViews::send(_context, analytics::AnalyticsTags::PAGE_EXPLAIN_GIFT_ICON_POPUP);
    buildBack(LAYOUT);
    closeOnAnyTouch();
    _back->setX(_back->x() + mri(OFFSET_RIGHT));
    _back->setY(_back->y() - mri(OFFSET_UP));
    setScale(float(1.0 / settings::AssetsList::resolutionIndex));
    startShowAnimation();
    onResized();
}

void ExplainGiftIconPopup::startShowAnimation() { popIn(SCRIM_SHOWN_ALPHA, mri(SHOW_OFFSET)); }


}  // namespace zintaro::game::panels
