#pragma once
#include <memory>
#include <vector>

#include "platform/scene/Sprite.h"

namespace core::app {
class IApplicationContext;
}
namespace core::assets::textureManager {
class ITextureManager;
}
namespace core::localization {
class ILocalizationManager;
}
namespace core::ui::components::textfield {
class QovTextField;
}
namespace zintaro::gameplay::board::goals {
class Goal;
}

namespace zintaro::gameplay::view::goals {

namespace subgoals {
class SubGoalView;
}

// The goals under the board: a "GOALS" header over a row of subgoal views,
// one per subgoal in the goal's order, centred on the box's origin. Added to
// the game panel at 1 / r, it is built in texture pixels. A goal without
// subgoals shows neither row nor header.
class SubGoalsBox : public platform::scene::Sprite {
public:
    static constexpr double SUBGOAL_SPACING = 110;

    SubGoalsBox() = default;
    ~SubGoalsBox() override;

    void initialize(::zintaro::gameplay::board::goals::Goal* goal, ::core::app::IApplicationContext* context);
    void dispose() override;

    const std::vector<std::shared_ptr<subgoals::SubGoalView>>& subgoalViews() const { return _views; }
    platform::scene::Sprite* subgoalsLayer() const { return _subgoalsLayer.get(); }
    ::core::ui::components::textfield::QovTextField* headerLabel() const { return _headerLabel.get(); }

private:
    ::zintaro::gameplay::board::goals::Goal* _goal = nullptr;
    ::core::assets::textureManager::ITextureManager* _tm = nullptr;
    ::core::localization::ILocalizationManager* _localizationManager = nullptr;
    std::shared_ptr<platform::scene::Sprite> _subgoalsLayer;
    std::shared_ptr<::core::ui::components::textfield::QovTextField> _headerLabel;
    std::vector<std::shared_ptr<subgoals::SubGoalView>> _views;
};

}  // namespace zintaro::gameplay::view::goals
