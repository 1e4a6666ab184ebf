#pragma once
#include "core/sounds/soundManager/utils/ISoundTimeline.h"

namespace platform::tween {
class Juggler;
}

namespace core::sounds::soundManager::utils {

// Sound fades and timers on an animation clock of the scene (by default the
// scene's main clock, advanced by real frame time).
class JugglerSoundTimeline : public ISoundTimeline {
public:
    explicit JugglerSoundTimeline(platform::tween::Juggler* juggler = nullptr);

    void tweenLoudness(const std::shared_ptr<ILoudness>& target, double to, double seconds) override;
    void killTweensOf(const ILoudness* target) override;
    void delayedCall(double seconds, const platform::events::ListenerKey& key, std::function<void()> fn) override;
    void killDelayedCalls(const platform::events::ListenerKey& key) override;

    // The timeline over the scene's main clock.
    static JugglerSoundTimeline& main();

private:
    platform::tween::Juggler& juggler() const;
    platform::tween::Juggler* _juggler;
};

}  // namespace core::sounds::soundManager::utils
