#pragma once
#include <string_view>

#include "platform/audio/SoundTransform.h"
#include "platform/events/EventDispatcher.h"

namespace platform::audio {

// One running playback of a sound. It announces SOUND_COMPLETE once, on the
// main loop, when it plays to its end; a stopped playback announces nothing.
class ISoundChannel : public events::EventDispatcher {
public:
    static constexpr std::string_view SOUND_COMPLETE = "soundComplete";

    // Milliseconds into the sound: the start offset plus the time since the pass began.
    virtual double position() const = 0;
    virtual SoundTransform transform() const = 0;
    virtual void setTransform(const SoundTransform& transform) = 0;
    // Ends the playback at once, without SOUND_COMPLETE.
    virtual void stop() = 0;
    virtual bool isPlaying() const = 0;
};

}  // namespace platform::audio
