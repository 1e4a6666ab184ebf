/*
 * Points a chunk header at the shared samples from the start offset on, and tells the position by
 * the clock, not by the mixer. MixerAudio calls ended() after a natural end; stop() and the
 * destructor go through MixerAudio::halt() instead and announce nothing.
 */
#include "platform/audio/MixerChannel.h"

#include <SDL_mixer.h>

#include <algorithm>

#include "platform/audio/MixerAudio.h"

namespace platform::audio {

void MixerChannel::ChunkDeleter::operator()(Mix_Chunk* c) const { delete c; }

MixerChannel::MixerChannel(MixerAudio* owner, std::shared_ptr<const PcmBuffer> pcm, double startMs, int passes,
                           SoundTransform transform, int64_t startedAt)
    : _owner(owner), _pcm(std::move(pcm)), _passes(passes), _transform(transform), _startedAt(startedAt) {
    size_t offset = _pcm->offsetOf(startMs);
    // At least one frame, so that a start at the very end still plays (and ends).
    if (offset + PcmBuffer::FRAME_BYTES > _pcm->size()) offset = _pcm->size() - PcmBuffer::FRAME_BYTES;
    // Computed back from the frame really used: 1 ms falls in frame 44, so _start is about 0.998.
    _start = double(offset / PcmBuffer::FRAME_BYTES) * 1000.0 / PcmBuffer::RATE;
    _chunk.reset(new Mix_Chunk{});
    // Marks the sample memory as not belonging to the chunk; _pcm owns it.
    _chunk->allocated = 0;
    _chunk->abuf = const_cast<Uint8*>(_pcm->data() + offset);
    _chunk->alen = Uint32(_pcm->size() - offset);
    _chunk->volume = MIX_MAX_VOLUME;
}

MixerChannel::~MixerChannel() {
    if (_owner) _owner->halt(*this);
}

double MixerChannel::position() const {
    if (!_playing) return _endPosition;
    const double length = _pcm->lengthMs();
    const double pass = length - _start;
    double elapsed = double(_owner ? _owner->now() - _startedAt : 0);
    // Passes repeat from _start. With length 1000, start 200 and 3 passes, 1000 ms in gives 200 +
    // 200 = 400, and from 2400 ms on the result stays 1000.
    if (pass > 0 && elapsed >= pass) elapsed = _passes > 1 && elapsed < pass * _passes ? std::fmod(elapsed, pass) : pass;
    return std::min(length, _start + std::max(0.0, elapsed));
}

void MixerChannel::setTransform(const SoundTransform& transform) {
    _transform = transform;
    // The mixer channel may by now hold another playback's chunk, whose loudness must not change.
    if (_playing && _owner && Mix_GetChunk(_channel) == _chunk.get()) _owner->apply(_channel, transform);
}

void MixerChannel::stop() {
    if (!_playing) return;
    _endPosition = position();
    // halt() silences the channel only while _playing is still set, so the flag is cleared after
    // it.
    if (_owner) _owner->halt(*this);
    _playing = false;
}

void MixerChannel::ended() {
    if (!_playing) return;
    _endPosition = _pcm->lengthMs();
    _playing = false;
    auto keep = shared_from_this();
    dispatchEventWith(SOUND_COMPLETE);
}

}  // namespace platform::audio
