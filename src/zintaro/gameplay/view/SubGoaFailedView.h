#pragma once
#include <memory>
#include <string>

#include "platform/events/Event.h"
#include "platform/scene/Image.h"
#include "platform/scene/Sprite.h"

namespace core::app {
class IApplicationContext;
}
namespace core::assets::textureManager {
class ITextureManager;
}
namespace core::ui::components::textfield {
class QovTextField;
}
namespace zintaro::gameplay::board::goals {
class SubGoal;
}

namespace zintaro::gameplay::view {

// One row of the level-failed box for a subgoal the player did not meet: the
// subgoal's icon, how much of it is still missing and the word "Left", on the
// "goal_faild_back" plate. Built in texture pixels (the box shows it at 1 / r).
// It follows the subgoal itself: an update rewrites the count, done turns it
// green. The subgoal belongs to the level; the row never touches it once the
// subgoal is gone (the level may be disposed while the row still fades out).
class SubGoaFailedView : public platform::scene::Sprite {
public:
    static constexpr const char* BACK_REGION = "goal_faild_back";
    static constexpr const char* FONT = "berlin-sans-demi-white";
    static constexpr uint32_t COUNT_COLOR = 0xFFE000;
    static constexpr uint32_t DONE_COLOR = 0x88F026;

    SubGoaFailedView(::zintaro::gameplay::board::goals::SubGoal* subgoal, ::core::app::IApplicationContext& context);
    ~SubGoaFailedView() override;

    // What is still missing of the subgoal, as the row writes it ("2,000").
    static std::string countText(const ::zintaro::gameplay::board::goals::SubGoal& subgoal);

    ::core::ui::components::textfield::QovTextField* countLabel() const { return _countText.get(); }
    ::core::ui::components::textfield::QovTextField* leftLabel() const { return _leftText.get(); }
    platform::scene::Sprite* icon() const { return _icon.get(); }
    platform::scene::Image* back() const { return _back.get(); }

    void dispose() override;

private:
    void listen(bool on);
    bool subgoalAlive() const;
    void updateCount();
    void onUpdated(platform::events::Event& e);
    void onDone(platform::events::Event& e);

    ::zintaro::gameplay::board::goals::SubGoal* _subgoal;
    std::weak_ptr<const void> _subgoalLifetime;
    bool _listening = false;
    std::shared_ptr<platform::scene::Image> _back;
    std::shared_ptr<platform::scene::Sprite> _inner;
    std::shared_ptr<::core::ui::components::textfield::QovTextField> _countText;
    std::shared_ptr<::core::ui::components::textfield::QovTextField> _leftText;
    std::shared_ptr<platform::scene::Sprite> _icon;
};

}  // namespace zintaro::gameplay::view
