#pragma once
#include <memory>

#include "platform/audio/ISoundChannel.h"

namespace platform::audio {

// A decoded sound.
class ISound {
public:
    virtual ~ISound() = default;
    // Length in milliseconds (0 when unknown).
    virtual double length() const = 0;
    // Plays from `startMs` for `passes` passes; null when no channel is free.
    virtual std::shared_ptr<ISoundChannel> play(double startMs = 0, int passes = 1, SoundTransform transform = {}) = 0;
};

}  // namespace platform::audio
