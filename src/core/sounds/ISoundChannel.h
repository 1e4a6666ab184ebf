#pragma once
#include <functional>
#include <memory>

#include "platform/audio/ISoundChannel.h"
#include "platform/events/EventDispatcher.h"

namespace core::sounds {

// A playing sound, handed back by ISoundManager::playSound: one playback of a
// clip with its loops, volume and mute components, pan, fades, pause position
// and callbacks.
class ISoundChannel : public platform::events::EventDispatcher {
public:
    using Callback = std::function<void()>;

    ~ISoundChannel() override = default;

    virtual void play(double volume = -1, double start = 0, double pan = 0) = 0;
    virtual void stop(bool immediate = false) = 0;
    virtual void pause() = 0;
    virtual void mute(bool muted = true) = 0;
    virtual void resume(bool restart = true) = 0;
    virtual void setVolume(double volume) = 0;
    virtual double volume() const = 0;
    virtual bool muted() const = 0;
    virtual void setOnLoopComplete(Callback fn) = 0;
    virtual void setOnComplete(Callback fn) = 0;
    virtual void setNumLoops(int loops) = 0;
    virtual int numLoops() const = 0;
    // The platform playback; null while paused, before the start and after the end.
    virtual std::shared_ptr<platform::audio::ISoundChannel> channel() const = 0;

    // Milliseconds into the current pass: the platform position while playing,
    // else the saved position.
    virtual double position() const = 0;
    // True once the playback has ended; it never starts again.
    virtual bool ended() const = 0;
    // The loudness now set on the platform playback (0 without one).
    virtual double loudness() const = 0;
};

}  // namespace core::sounds
