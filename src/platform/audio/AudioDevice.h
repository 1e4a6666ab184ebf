#pragma once
#include <memory>
#include <string_view>

#include "platform/audio/ISound.h"
#include "platform/audio/PcmBuffer.h"

namespace platform::audio {

// The sound output: makes decoded sounds and runs their playbacks. Two back
// ends: MixerAudio (SDL2_mixer) and HeadlessAudio (no device, a clock).
class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    // Decodes compressed bytes once; null and a log line naming `name` when
    // they do not decode.
    std::shared_ptr<ISound> soundFromCompressed(std::string_view bytes, std::string_view name);
    // A sound from raw samples; null and a log line on bad input.
    std::shared_ptr<ISound> soundFromSamples(std::string_view data, size_t frames, SampleFormat format, bool stereo,
                                             int rate);
    // A sound over an already decoded buffer.
    std::shared_ptr<ISound> soundFromPcm(std::shared_ptr<const PcmBuffer> pcm);

    // Starts a playback of `pcm` at `startMs` for `passes` passes; null when no
    // channel is free. Effects never take the channels kept for music
    // (RESERVED_FOR_MUSIC); music takes one of those first, then any.
    virtual std::shared_ptr<ISoundChannel> play(const std::shared_ptr<const PcmBuffer>& pcm, double startMs,
                                                int passes, const SoundTransform& transform,
                                                PlaybackClass kind = PlaybackClass::EFFECT) = 0;
    static constexpr int RESERVED_FOR_MUSIC = 1;
    virtual size_t activeChannels() const = 0;

    // The output for a run: the headless one with --headless (or when no audio
    // device opens, with a log line), else the mixer on SDL's audio driver.
    static std::unique_ptr<AudioDevice> forRuntime(bool headless);

    // The process's output; set by the runtime (or a test) before use.
    static AudioDevice* current();
    static void setCurrent(AudioDevice* device);

protected:
    // Decoding needs an open mixer; a back end opens it as it needs.
    virtual bool readyToDecode() = 0;
};

}  // namespace platform::audio
