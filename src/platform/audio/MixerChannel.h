/*
 * Declares the playback that MixerAudio hands out, which owns its chunk header, shares the
 * samples, and stops sounding when its last reference goes.
 */
#pragma once
#include <memory>

#include "platform/audio/ISoundChannel.h"
#include "platform/audio/PcmBuffer.h"

struct Mix_Chunk;

namespace platform::audio {

class MixerAudio;

// One playback on a mixer channel.
class MixerChannel : public ISoundChannel, public std::enable_shared_from_this<MixerChannel> {
public:
    MixerChannel(MixerAudio* owner, std::shared_ptr<const PcmBuffer> pcm, double startMs, int passes,
                 SoundTransform transform, int64_t startedAt);
    ~MixerChannel() override;

    double position() const override;
    SoundTransform transform() const override { return _transform; }
    void setTransform(const SoundTransform& transform) override;
    void stop() override;
    bool isPlaying() const override { return _playing; }

    int channel() const { return _channel; }
    Mix_Chunk* chunk() const { return _chunk.get(); }

private:
    friend class MixerAudio;
    // Mix_Chunk is only declared here, so the delete sits in the .cpp, where the type is complete.
    struct ChunkDeleter {
        void operator()(Mix_Chunk* c) const;
    };
    void ended();

    MixerAudio* _owner;
    std::shared_ptr<const PcmBuffer> _pcm;  // keeps the samples alive while the mixer reads them
    std::unique_ptr<Mix_Chunk, ChunkDeleter> _chunk;
    // In milliseconds, matching the frame at which the chunk begins.
    double _start;
    int _passes;
    SoundTransform _transform;
    int64_t _startedAt;
    // Set together with _playing once the mixer has accepted the chunk. It keeps its value after
    // the end, when the number may already serve another playback.
    int _channel = -1;
    bool _playing = false;
    double _endPosition = 0;
};

}  // namespace platform::audio
