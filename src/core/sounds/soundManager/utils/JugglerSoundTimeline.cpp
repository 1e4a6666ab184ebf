/*
 * Runs loudness fades and delayed calls by forwarding them to a tween juggler. Each call asks
 * juggler() for the clock anew, so an instance built with null follows the main juggler without
 * storing it. Fades hold their target weakly and therefore don't prolong a playback's life.
 */
#include "core/sounds/soundManager/utils/JugglerSoundTimeline.h"

#include "platform/tween/Ease.h"
#include "platform/tween/Juggler.h"

namespace core::sounds::soundManager::utils {

JugglerSoundTimeline::JugglerSoundTimeline(platform::tween::Juggler* juggler) : _juggler(juggler) {}

JugglerSoundTimeline& JugglerSoundTimeline::main() {
    // Built on the first call, with a null juggler, and shared by all callers.
    static JugglerSoundTimeline timeline;
    return timeline;
}

platform::tween::Juggler& JugglerSoundTimeline::juggler() const {
    return _juggler ? *_juggler : platform::tween::Juggler::main();
}

void JugglerSoundTimeline::tweenLoudness(const std::shared_ptr<ILoudness>& target, double to, double seconds) {
    std::weak_ptr<ILoudness> weak = target;
    // The tween's guard holds the target weakly as well; these reads and
    // writes never reach a target that is gone.
    juggler()
        .tween(target, seconds, platform::tween::Ease::LINEAR)
        ->animate(
            [weak] {
                auto t = weak.lock();
                // The 0 merely gives the tween a number to start from, since the setter ignores a
                // lost target.
                return t ? t->loudness() : 0.0;
            },
            [weak](double v) {
                if (auto t = weak.lock()) t->setLoudness(v);
            },
            to);
}

void JugglerSoundTimeline::killTweensOf(const ILoudness* target) { juggler().killTweensOf(target); }

void JugglerSoundTimeline::delayedCall(double seconds, const platform::events::ListenerKey& key,
                                       std::function<void()> fn) {
    juggler().delayedCall(seconds, key, std::move(fn));
}

void JugglerSoundTimeline::killDelayedCalls(const platform::events::ListenerKey& key) {
    juggler().killDelayedCallsTo(key);
}

}  // namespace core::sounds::soundManager::utils
