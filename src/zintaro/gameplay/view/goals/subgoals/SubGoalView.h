#pragma once
#include <memory>

#include "platform/events/Event.h"
#include "platform/scene/Image.h"
#include "platform/scene/Sprite.h"

namespace core::assets::textureManager {
class ITextureManager;
}
namespace core::ui::components::textfield {
class QovTextField;
}
namespace zintaro::gameplay::board::goals {
class SubGoal;
}

namespace zintaro::gameplay::view::goals::subgoals {

// One cell of the goals box: the subgoal's icon and its value (with "/" and
// the target when it has one), bouncing on every change, replaced by a check
// mark with a star burst when the subgoal is done. Built in texture pixels,
// shown at scale 1.2.
class SubGoalView : public platform::scene::Sprite {
public:
    static constexpr float VIEW_SCALE = 1.2f;
    static constexpr double BOUNCE_TIME = 1.2, FADE_TIME = 0.1, CHECK_TIME = 0.7;

    SubGoalView(::zintaro::gameplay::board::goals::SubGoal* subgoal, ::core::assets::textureManager::ITextureManager* textures);
    ~SubGoalView() override;

    void dispose() override;

    ::core::ui::components::textfield::QovTextField* label() const { return _label.get(); }
    platform::scene::Sprite* icon() const { return _icon.get(); }
    platform::scene::Image* checkMark() const { return _checkMark.get(); }
    platform::scene::Image* back() const { return _back.get(); }

private:
    void listen(bool on);
    void showValue();
    void onUpdated(platform::events::Event& e);
    void onDone(platform::events::Event& e);

    ::core::assets::textureManager::ITextureManager* _tm;
    ::zintaro::gameplay::board::goals::SubGoal* _subgoal;
    bool _listening = false;
    std::shared_ptr<platform::scene::Image> _back;
    std::shared_ptr<platform::scene::Sprite> _content;
    std::shared_ptr<platform::scene::Sprite> _icon;
    std::shared_ptr<::core::ui::components::textfield::QovTextField> _label;
    double _labelSize = 0;       // the label's font size before it is shrunk to fit
    float _labelFitWidth = 0;    // the width its one line is shrunk to
    std::shared_ptr<platform::scene::Image> _checkMark;
};

}  // namespace zintaro::gameplay::view::goals::subgoals
