/*
 * Shared base behaviour behind the goal presenters: it builds the icon and the finished goal text
 * from what a subclass supplies. The icon comes from the subclass's region names, the text from
 * its text id and its placeholder values.
 */
#include "zintaro/gameplay/view/goals/goal/base/GoalDisplayInfo.h"

#include "core/assets/textureManager/ITextureManager.h"
#include "core/localization/ILocalizationManager.h"
#include "platform/scene/Image.h"
#include "zintaro/gameplay/view/board/tiles/BaseTileView.h"
#include "zintaro/utils/LocalizationUtils.h"

namespace zintaro::gameplay::view::goals::goal::base {

GoalDisplayInfo::GoalDisplayInfo(const game::settings::levels::GoalData* goaldata,
                                 ::core::assets::textureManager::ITextureManager* textures)
    : _goaldata(goaldata), _tm(textures) {}

std::shared_ptr<platform::scene::Sprite> GoalDisplayInfo::getIcon(double scale) const {
    const auto regions = iconRegions();
    // No regions means null, but regions whose pictures can't be had still give a sprite, possibly
    // an empty one.
    if (regions.empty()) return nullptr;
    return regionIcon(regions, ICON_SIZE * scale);
}

void GoalDisplayInfo::dispose() {
    _goaldata = nullptr;
    _tm = nullptr;
}

std::string GoalDisplayInfo::localizedGoalText(::core::localization::ILocalizationManager* localization) const {
    const std::string id = goalText();
    if (id == NONE || !localization) return "";
    // Line breaks are expanded before the values go in, so the inserted values are not themselves
    // expanded. An id without a translation gives empty text to fill.
    return fillPlaceholders(zintaro::utils::LocalizationUtils::expandLineBreaks(localization->getString(id).value_or("")));
}

std::shared_ptr<platform::scene::Sprite> GoalDisplayInfo::regionIcon(const std::vector<std::string_view>& regions,
                                                                      double side) const {
    auto icon = std::make_shared<platform::scene::Sprite>();
    for (std::string_view region : regions) {
        auto image = board::tiles::BaseTileView::regionImage(_tm, region);
        // A region without a picture is skipped and the rest still stack up in order.
        if (!image) continue;
        image->setWidth(float(side));
        image->setHeight(float(side));
        icon->addChild(image);
    }
    return icon;
}

}  // namespace zintaro::gameplay::view::goals::goal::base
