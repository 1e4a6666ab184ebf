#pragma once
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/LoopQueue.h"

struct Mix_Chunk;

namespace platform::audio {

class MixerChannel;

// The sound output over SDL2_mixer. Each playback gets its own chunk header
// over the decoded buffer (no copy). The mixer reports finished channels on its
// own thread; those reports only enter a locked list, and the ends are
// announced from the main loop (a poller of LoopQueue::main()).
class MixerAudio : public AudioDevice {
public:
    // Positions are read from `clock` (the process clock when null).
    explicit MixerAudio(const runtime::IClock* clock = nullptr);
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    // Opens the device on SDL's driver (SDL_AUDIODRIVER decides); false with a
    // log line when there is none.
    bool open();
    bool isOpen() const;

    std::shared_ptr<ISoundChannel> play(const std::shared_ptr<const PcmBuffer>& pcm, double startMs, int passes,
                                        const SoundTransform& transform,
                                        PlaybackClass kind = PlaybackClass::EFFECT) override;
    size_t activeChannels() const override { return _live.size(); }

    // Announces the ends reported since the last call.
    void deliverEnds();

    // Mixer volume 0..128 and the panning of a loudness and pan.
    static int mixerVolume(double volume);
    static void panning(double pan, int& left, int& right);

protected:
    bool readyToDecode() override;

private:
    friend class MixerChannel;
    struct Finished {
        int channel;
        const Mix_Chunk* chunk;
    };
    static void onChannelFinished(int channel);
    void halt(MixerChannel& channel);
    void apply(int channel, const SoundTransform& transform);
    int64_t now() const { return _clock ? _clock->nowMs() : runtime::clock().nowMs(); }

    const runtime::IClock* _clock;
    std::mutex _mutex;
    std::vector<Finished> _finished;  // guarded by _mutex
    std::map<const Mix_Chunk*, std::weak_ptr<MixerChannel>> _live;
    runtime::LoopQueue* _queue = nullptr;
    runtime::LoopQueue::Token _poller = 0;
};

}  // namespace platform::audio
