/*
 * Chooses the sound back end for a run, keeps the process-wide pointer to the one in use, and
 * turns compressed bytes or raw samples into sounds. Both kinds of input become a PcmBuffer first;
 * a failure there is logged and gives null, and a success goes through soundFromPcm(), which ties
 * the sound to this device.
 */
#include "platform/audio/AudioDevice.h"

#include <string>

#include "platform/audio/HeadlessAudio.h"
#include "platform/audio/MixerAudio.h"
#include "platform/audio/PcmSound.h"
#include "platform/log/Log.h"

namespace platform::audio {

namespace {
// Not owned, and not set by forRuntime(): whoever calls setCurrent() keeps the device alive for as
// long as it is set.
AudioDevice* g_current = nullptr;
constexpr std::string_view CHANNEL = "audio";
}  // namespace

std::unique_ptr<AudioDevice> AudioDevice::forRuntime(bool headless) {
    if (!headless) {
        auto mixer = std::make_unique<MixerAudio>();
        // A mixer that fails to open is destroyed at the end of this block, which also takes its
        // poller off the main queue.
        if (mixer->open()) return mixer;
        log::warning(CHANNEL, "no audio device: sounds run silently");
    }
    return std::make_unique<HeadlessAudio>();
}

AudioDevice* AudioDevice::current() { return g_current; }
void AudioDevice::setCurrent(AudioDevice* device) { g_current = device; }

std::shared_ptr<ISound> AudioDevice::soundFromCompressed(std::string_view bytes, std::string_view name) {
    // PcmBuffer::decode() refuses to work without an open mixer. soundFromSamples() skips this
    // step because its converter needs no device.
    if (!readyToDecode()) {
        log::error(CHANNEL, "no audio decoder for " + std::string(name));
        return nullptr;
    }
    std::string error;
    auto pcm = PcmBuffer::decode(bytes, &error);
    if (!pcm) {
        log::error(CHANNEL, "cannot decode " + std::string(name) + ": " + error);
        return nullptr;
    }
    return soundFromPcm(std::move(pcm));
}

std::shared_ptr<ISound> AudioDevice::soundFromSamples(std::string_view data, size_t frames, SampleFormat format,
                                                      bool stereo, int rate) {
    std::string error;
    auto pcm = PcmBuffer::convert(data, frames, format, stereo, rate, &error);
    if (!pcm) {
        log::error(CHANNEL, "cannot make a sound from samples: " + error);
        return nullptr;
    }
    return soundFromPcm(std::move(pcm));
}

std::shared_ptr<ISound> AudioDevice::soundFromPcm(std::shared_ptr<const PcmBuffer> pcm) {
    return std::make_shared<PcmSound>(this, std::move(pcm));
}

}  // namespace platform::audio
