#pragma once
#include "zintaro/game/panels/BasePopup.h"

namespace zintaro::game::panels {

// "ExplainGiftIconPopup": what the gift icon means (free coins for an ad, and
// coins buy extra moves), from the layout "explain_gift_icon_popup.xml". A
// touch that begins anywhere on it, scrim included, drops it out.
class ExplainGiftIconPopup : public BasePopup {
public:
    static constexpr const char* LAYOUT = "explain_gift_icon_popup.xml";
    // The layout's element that is the popup's body (its background).
    static constexpr const char* BODY = "instance1";
    static constexpr double SCRIM_SHOWN_ALPHA = 0.55;
    // The body's place beside the centre and its pop-in start (design pixels).
    static constexpr double OFFSET_RIGHT = 60, OFFSET_UP = 100, SHOW_OFFSET = 100;

    explicit ExplainGiftIconPopup(core::app::IApplicationContext& context);
    ~ExplainGiftIconPopup() override;

protected:
    void assetsLoaded() override;
    void startShowAnimation() override;
};

}  // namespace zintaro::game::panels
