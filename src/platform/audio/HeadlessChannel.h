/*
 * Holds the state of one simulated playback, which HeadlessAudio creates and ends and which works
 * out its position from that device's clock.
 */
#pragma once
#include <memory>

#include "platform/audio/ISound.h"

namespace platform::audio {

class HeadlessAudio;

// A playback that only runs on its device's clock.
class HeadlessChannel : public ISoundChannel, public std::enable_shared_from_this<HeadlessChannel> {
public:
    HeadlessChannel(HeadlessAudio* owner, double lengthMs, double startMs, int passes, SoundTransform transform);
    ~HeadlessChannel() override;

    double position() const override;
    SoundTransform transform() const override { return _transform; }
    void setTransform(const SoundTransform& transform) override { _transform = transform; }
    void stop() override;
    bool isPlaying() const override { return _playing; }

    // Time left until the last pass ends.
    double remaining() const;

private:
    friend class HeadlessAudio;
    void ended();
    double elapsed() const;

    // Cleared by the device's destructor if the channel is still listed there.
    HeadlessAudio* _owner;
    double _length;
    double _start;
    // At least 1, since HeadlessAudio::play() raises smaller values.
    int _passes;
    SoundTransform _transform;
    int64_t _startedAt;
    bool _playing = true;
    // What position() returns once _playing is false.
    double _endPosition = 0;
    // Set by HeadlessAudio::play() right after construction; it counts effects by it.
    PlaybackClass _kind = PlaybackClass::EFFECT;
};

}  // namespace platform::audio
