#pragma once
#include <memory>

#include "zintaro/game/panels/BasePopup.h"

namespace core::ui::components::textfield {
class QovTextField;
}

namespace zintaro::game::panels {

// "BuyResultPopup": tells that a purchase failed ("Store" / "Purchase
// failed!") on the frame of "goal.xml"; a touch anywhere drops it out. It is
// registered, but the game opens it nowhere: a failed purchase only makes the
// coin shop's packs usable again. Unlike the other popups it is laid out in
// design units and keeps its own scale.
class BuyResultPanel : public BasePopup {
public:
    static constexpr const char* LAYOUT = "goal.xml";
    static constexpr const char* HEADER_ID = "buyResultHeader";
    static constexpr const char* MESSAGE_ID = "buyResultFailed";

    explicit BuyResultPanel(core::app::IApplicationContext& context);
    ~BuyResultPanel() override;

    void dispose() override;

    core::ui::components::textfield::QovTextField* headerText() const { return _headerText.get(); }
    core::ui::components::textfield::QovTextField* messageText() const { return _messageText.get(); }

protected:
    void assetsLoaded() override;

private:
    std::shared_ptr<core::ui::components::textfield::QovTextField> _headerText;
    std::shared_ptr<core::ui::components::textfield::QovTextField> _messageText;
};

}  // namespace zintaro::game::panels
