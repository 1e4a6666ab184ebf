#pragma once
#include <memory>

#include "platform/audio/ISoundChannel.h"

namespace platform::audio {

// What a playback is for. The output keeps one channel for music, so that a
// burst of effects never leaves the next pass of the music without one.
enum class PlaybackClass { EFFECT, MUSIC };

// A decoded sound.
class ISound {
public:
    virtual ~ISound() = default;
    // Length in milliseconds (0 when unknown).
    virtual double length() const = 0;
    // Plays from `startMs` for `passes` passes; null when no channel is free.
    virtual std::shared_ptr<ISoundChannel> play(double startMs = 0, int passes = 1, SoundTransform transform = {},
                                                PlaybackClass kind = PlaybackClass::EFFECT) = 0;
};

}  // namespace platform::audio
