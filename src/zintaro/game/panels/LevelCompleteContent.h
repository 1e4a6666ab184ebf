#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "core/ui/guiSystem/IGuiBuilder.h"
#include "platform/events/Event.h"
#include "platform/scene/Sprite.h"

namespace core::app {
class IApplicationContext;
}
namespace core::eventbus {
class IQovEventBus;
}
namespace core::sounds {
class ISoundManager;
}
namespace core::ui::components::textfield {
class QovTextField;
}
namespace platform::particles {
class ParticleSystem;
}
namespace platform::tween {
class DelayedCall;
class Tween;
}  // namespace platform::tween
namespace zintaro::gameplay::view::effects {
class EffectsManager;
}

namespace zintaro::game::panels {

// The box of the end-of-level panel after a won level: "Level Complete!", the
// final score, the stars the score earned filled one after another with a
// burst and a sound each, the win fanfare, and Menu, Replay and Next (Next is
// left out on the catalogue's last level). Its taps leave it as display events
// on itself ("GAMEEND_MENU_CLICKED", "GAMEEND_REPLAY_CLICKED",
// "GAMEEND_NEXT_LEVEL_CLICKED"), each after a "ButtonClick".
//
// Built in texture pixels and scaled by 1 / r. Every animation and delay runs
// on the scene's tween clock: the stars start 0.8 s after the box is built and
// star i pops 0.4 x i s later, its burst and sound 0.1 s after that; the last
// earned star's pop ends with "GAMEEND_STARS_ANIMATION_COMPLETED" on the bus
// (at once when no star was earned). A star whose threshold the level lacks is
// not earned. Disposing the box stops whatever of this has not happened yet.
// The bursts come from the level's effects layer, reached through a handle
// that goes empty when the level is disposed: the box then shows none.
class LevelCompleteContent : public platform::scene::Sprite {
public:
    static constexpr const char* LAYOUT = "level_completed.xml";
    static constexpr const char* HEADER = "Level Complete!";
    static constexpr const char* FONT = "berlin-sans-demi-white";
    static constexpr const char* HEADER_FONT = "berlin-sans-demi-yellow";
    static constexpr const char* FANFARE = "LevelCompleteFanfare";
    static constexpr const char* CLICK_SOUND = "ButtonClick";
    static constexpr double STARS_DELAY = 0.8;
    static constexpr double STAR_STEP = 0.4;
    static constexpr double STAR_TIME = 0.5;
    static constexpr double BURST_DELAY = 0.1;
    static constexpr int STARS = 3;

    explicit LevelCompleteContent(::core::app::IApplicationContext& context);
    ~LevelCompleteContent() override;

    // Whether the score earns star i (1 to 3) of the level's thresholds.
    static bool earns(double score, const std::vector<int32_t>& thresholds, int star);

    ::core::ui::guiSystem::Control* menuButton() const { return control("menuBtn"); }
    ::core::ui::guiSystem::Control* replayButton() const { return control("replayBtn"); }
    ::core::ui::guiSystem::Control* nextButton() const { return control("nextBtn"); }
    ::core::ui::components::textfield::QovTextField* headerText() const { return _header.get(); }
    ::core::ui::components::textfield::QovTextField* scoreCaption() const { return _scoreCaption.get(); }
    ::core::ui::components::textfield::QovTextField* scoreText() const { return _scoreValue.get(); }
    // The label laid on a button ("menuBtn", "replayBtn", "nextBtn"), or null.
    ::core::ui::components::textfield::QovTextField* label(std::string_view button) const;
    // Star i (1 to 3): the earned image over its empty slot.
    platform::scene::DisplayObject* earnedStar(int star) const;
    platform::scene::DisplayObject* emptyStar(int star) const;
    // The bursts started so far that still run.
    std::vector<std::shared_ptr<platform::particles::ParticleSystem>> bursts() const;

    void dispose() override;

private:
    ::core::ui::guiSystem::Control* control(std::string_view name) const;
    void listenToButtons(bool on);
    void onMenu(platform::events::Event& e);
    void onReplay(platform::events::Event& e);
    void onNext(platform::events::Event& e);
    void tapped(std::string_view type);
    void addLabel(std::string_view button, const char* stringId, double narrower, bool fit);
    void startStars();
    void starShown(int star);
    void starsDone();
    void stop();

    ::core::app::IApplicationContext& _context;
    ::core::eventbus::IQovEventBus* _eventBus = nullptr;
    ::core::sounds::ISoundManager* _soundManager = nullptr;
    std::weak_ptr<::zintaro::gameplay::view::effects::EffectsManager> _effects;
    std::shared_ptr<platform::scene::Sprite> _layout;
    ::core::ui::guiSystem::ControlDictionary _controls;
    std::vector<std::shared_ptr<::core::ui::components::textfield::QovTextField>> _labels;
    std::shared_ptr<::core::ui::components::textfield::QovTextField> _header, _scoreCaption, _scoreValue;
    std::vector<std::shared_ptr<platform::scene::DisplayObject>> _emptyStars, _earnedStars;
    std::vector<std::shared_ptr<platform::tween::Tween>> _tweens;
    std::vector<std::shared_ptr<platform::tween::DelayedCall>> _calls;
    std::vector<std::weak_ptr<platform::particles::ParticleSystem>> _bursts;
    double _score = 0;
    std::vector<int32_t> _thresholds;
    bool _listening = false;
};

}  // namespace zintaro::game::panels
