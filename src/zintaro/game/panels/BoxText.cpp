/*
 * Looks up localised strings and places labels on buttons through two static functions that keep
 * no state; a label is held both by its button, as a child, and by the caller through the returned
 * pointer.
 */
#include "zintaro/game/panels/BoxText.h"

#include "core/app/IApplicationContext.h"
#include "core/localization/ILocalizationManager.h"
#include "core/ui/components/textfield/QovTextField.h"
#include "zintaro/utils/GameUtility.h"
#include "zintaro/utils/LocalizationUtils.h"

namespace zintaro::game::panels {

using ::core::ui::components::textfield::QovTextField;

std::string BoxText::localized(::core::app::IApplicationContext& context, const std::string& id) {
    auto* localization = context.getRealization<::core::localization::ILocalizationManager>();
    return localization ? zintaro::utils::LocalizationUtils::getString(*localization, id) : std::string();
}

std::shared_ptr<QovTextField> BoxText::labelOn(platform::scene::DisplayObjectContainer& button, const std::string& text,
                                               std::string_view font, float width, float height, float fontSize,
                                               bool shrinkToFit, const std::string& name) {
    // Measured before the label is added, so the label cannot widen the area it is centred on.
    const auto local = button.getBounds(&button);
    auto label = std::make_shared<QovTextField>(width, height, text, font, fontSize);
    if (shrinkToFit) zintaro::utils::GameUtility::autosizeTexts(*label);
    label->setHAlign("center");
    label->setVAlign("center");
    label->setTouchable(false);
    label->setName(name);
    // On a button 120 wide with local.x = 0, a label of 80 starts at 20. A label wider than the
    // button sticks out equally on both sides.
    label->setPosition(local.x + (local.width - label->width()) / 2, local.y + (local.height - label->height()) / 2);
    button.addChild(label);
    return label;
}

}  // namespace zintaro::game::panels
