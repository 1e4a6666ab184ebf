#include "zintaro/game/panels/BuyResultPanel.h"

#include "core/app/IApplicationContext.h"
#include "core/localization/ILocalizationManager.h"
#include "core/ui/components/textfield/QovTextField.h"
#include "platform/scene/TouchEvent.h"
#include "zintaro/utils/LocalizationUtils.h"

namespace zintaro::game::panels {

using core::ui::components::textfield::QovTextField;
using platform::scene::TouchEvent;

BuyResultPanel::BuyResultPanel(core::app::IApplicationContext& context) : BasePopup(context) {}

BuyResultPanel::~BuyResultPanel() = default;

void BuyResultPanel::assetsLoaded() {
    BasePopup::assetsLoaded();
    addEventListener(TouchEvent::TOUCH, this, &BuyResultPanel::onTouch);
    createScrim();
    _back = std::make_shared<platform::scene::Sprite>();
    buildLayout(LAYOUT, *_back);
    _contentLayer->addChild(_back);
    centreOn(240, 370);
    std::string header, message;
    if (auto* texts = _context.getRealization<core::localization::ILocalizationManager>()) {
        header = utils::LocalizationUtils::getString(*texts, HEADER_ID);
        message = utils::LocalizationUtils::getString(*texts, MESSAGE_ID);
    }
    const auto bounds = _back->getBounds(_back.get());
    _headerText = std::make_shared<QovTextField>(bounds.width, bounds.height, header, "berlin-sans-demi-yellow", 36);
    _headerText->setPosition(bounds.x, bounds.y);
    _headerText->setTouchable(false);
    _back->addChild(_headerText);
    _messageText = std::make_shared<QovTextField>(bounds.width, bounds.height, message, "berlin-sans-demi-white", 20);
    _messageText->setHAlign("left");
    _messageText->setVAlign("center");
    _messageText->setPosition(bounds.x, bounds.y);
    _messageText->setTouchable(false);
    _back->addChild(_messageText);
    startShowAnimation();
    onResized();
}

void BuyResultPanel::onTouch(platform::events::Event& event) {
    auto& touch = static_cast<TouchEvent&>(event);
    if (isHiding() || !touch.getTouch(this, platform::scene::TouchPhase::Began)) return;
    startHideAnimation();
}

void BuyResultPanel::dispose() {
    if (isDisposed()) return;
    removeEventListener(TouchEvent::TOUCH, this, &BuyResultPanel::onTouch);
    for (auto* text : {&_headerText, &_messageText}) {
        if (*text) (*text)->removeFromParent(true);
        text->reset();
    }
    BasePopup::dispose();
}

}  // namespace zintaro::game::panels
