/*
 * Builds a popup with a header and a message once its assets are loaded, and shows it at once.
 * Both texts are children of the body, so they follow its pop-in and pop-out, and the touch
 * handling and closing come from the base class.
 */
#include "zintaro/game/panels/BuyResultPanel.h"

#include "core/app/IApplicationContext.h"
#include "core/localization/ILocalizationManager.h"
#include "core/ui/components/textfield/QovTextField.h"
#include "zintaro/utils/LocalizationUtils.h"

namespace zintaro::game::panels {

using core::ui::components::textfield::QovTextField;

BuyResultPanel::BuyResultPanel(core::app::IApplicationContext& context) : BasePopup(context) {}

BuyResultPanel::~BuyResultPanel() = default;

void BuyResultPanel::assetsLoaded() {
    BasePopup::assetsLoaded();
    closeOnAnyTouch();
    buildBack(LAYOUT);
    // Replaces the position buildBack chose with a fixed point of the content layer.
    centreOn(240, 370);
    // Both stay empty without a localization manager, and the fields are built all the same.
    std::string header, message;
    if (auto* texts = _context.getRealization<core::localization::ILocalizationManager>()) {
        header = utils::LocalizationUtils::getString(*texts, HEADER_ID);
        message = utils::LocalizationUtils::getString(*texts, MESSAGE_ID);
    }
    // Measured before any text is added, so both fields get the size of the bare body.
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
    // Has to follow centreOn, because the pop-in takes the body's present x as its goal.
    startShowAnimation();
    onResized();
}

void BuyResultPanel::dispose() {
    if (isDisposed()) return;
    // The loop runs over addresses, so reset clears the members themselves and not copies. Both
    // are null if assetsLoaded never ran.
    for (auto* text : {&_headerText, &_messageText}) {
        if (*text) (*text)->removeFromParent(true);
        text->reset();
    }
    BasePopup::dispose();
}

}  // namespace zintaro::game::panels
