#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Sprite.h"

namespace core::assets::textureManager {
class ITextureManager;
}
namespace core::localization {
class ILocalizationManager;
}
namespace zintaro::game::settings::levels {
class GoalData;
}

namespace zintaro::gameplay::view::goals::goal::base {

// What the goal banner shows of a goal: a header text id, a goal text id (or
// "None") and an optional icon. One subclass per kind of goal; the factory
// picks it.
class GoalDisplayInfo {
public:
    static constexpr std::string_view NONE = "None";
    static constexpr double ICON_SIZE = 60;

    GoalDisplayInfo(const game::settings::levels::GoalData* goaldata,
                    ::core::assets::textureManager::ITextureManager* textures);
    virtual ~GoalDisplayInfo() = default;

    virtual std::string goalTitle() const { return "goalText"; }
    virtual std::string goalText() const { return std::string(NONE); }
    // A new icon at `scale` (60 x scale units square for one picture), owned
    // by the caller; null for the kinds without one. The base builds the
    // kind's icon regions.
    virtual std::shared_ptr<platform::scene::Sprite> getIcon(double scale = 1) const;
    virtual void dispose();

    // The goal text as the banner shows it: localised, with the tables'
    // backslash-n pairs as line breaks and the kind's own values put in;
    // empty for "None".
    std::string localizedGoalText(::core::localization::ILocalizationManager* localization) const;

    const game::settings::levels::GoalData* goaldata() const { return _goaldata; }

protected:
    // Fills in the kind's placeholders (none by default).
    virtual std::string fillPlaceholders(std::string text) const { return text; }
    // The regions of the kind's icon, stacked bottom to top (none by default).
    virtual std::vector<std::string_view> iconRegions() const { return {}; }
    // The regions stacked at the origin, each `side` units square.
    std::shared_ptr<platform::scene::Sprite> regionIcon(const std::vector<std::string_view>& regions, double side) const;

    const game::settings::levels::GoalData* _goaldata;
    ::core::assets::textureManager::ITextureManager* _tm;
};

}  // namespace zintaro::gameplay::view::goals::goal::base
