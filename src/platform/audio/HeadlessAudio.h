#pragma once
#include <memory>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/MixerSession.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/LoopQueue.h"

namespace platform::audio {

class HeadlessChannel;

// A sound output without a device: playbacks run on a clock (a manual one in
// tests) and end, on the main loop, once their time has passed. Sounds are
// still decoded for real (through the mixer on SDL's "dummy" driver), so
// their lengths are those the device would play.
class HeadlessAudio : public AudioDevice {
public:
    explicit HeadlessAudio(const runtime::IClock* clock = nullptr, size_t maxChannels = MixerSession::CHANNELS);
    ~HeadlessAudio() override;
    HeadlessAudio(const HeadlessAudio&) = delete;
    HeadlessAudio& operator=(const HeadlessAudio&) = delete;

    std::shared_ptr<ISoundChannel> play(const std::shared_ptr<const PcmBuffer>& pcm, double startMs, int passes,
                                        const SoundTransform& transform,
                                        PlaybackClass kind = PlaybackClass::EFFECT) override;
    size_t activeChannels() const override;
    // Channels in all, RESERVED_FOR_MUSIC of them kept for music (as many as
    // there are when fewer).
    void setMaxChannels(size_t n) { _maxChannels = n; }

    // Ends the playbacks whose time is up (the main loop calls it every turn).
    void update();
    int64_t now() const { return _clock ? _clock->nowMs() : runtime::clock().nowMs(); }

protected:
    bool readyToDecode() override;

private:
    friend class HeadlessChannel;
    const runtime::IClock* _clock;
    size_t _maxChannels;
    std::vector<std::weak_ptr<HeadlessChannel>> _live;  // effects and music alike
    runtime::LoopQueue* _queue = nullptr;
    runtime::LoopQueue::Token _poller = 0;
};

}  // namespace platform::audio
