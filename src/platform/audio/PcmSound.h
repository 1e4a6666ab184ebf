#pragma once
#include <memory>

#include "platform/audio/AudioDevice.h"

namespace platform::audio {

// A sound over a decoded buffer, played on the device that made it.
class PcmSound : public ISound {
public:
    PcmSound(AudioDevice* device, std::shared_ptr<const PcmBuffer> pcm) : _device(device), _pcm(std::move(pcm)) {}
    double length() const override { return _pcm->lengthMs(); }
    std::shared_ptr<ISoundChannel> play(double startMs = 0, int passes = 1, SoundTransform transform = {},
                                        PlaybackClass kind = PlaybackClass::EFFECT) override {
        return _device->play(_pcm, startMs, passes, transform, kind);
    }
    const std::shared_ptr<const PcmBuffer>& pcm() const { return _pcm; }

private:
    AudioDevice* _device;
    std::shared_ptr<const PcmBuffer> _pcm;
};

}  // namespace platform::audio
