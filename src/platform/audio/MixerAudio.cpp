/*
 * Runs playbacks on SDL2_mixer channels and brings their ends back to the main loop. open()
 * installs a callback that queues each finished channel with its chunk under _mutex; the poller
 * then runs deliverEnds(), which looks the playback up in _live by chunk pointer and has it
 * announce its end. Stopping goes through halt(), which also withdraws a report already queued.
 * _live holds weak references, so callers own the playbacks.
 */
#include "platform/audio/MixerAudio.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/audio/MixerChannel.h"
#include "platform/audio/MixerSession.h"
#include "platform/log/Log.h"

namespace platform::audio {

namespace {
// The mixer's callback carries no user pointer, so it finds its device here; atomic because it can
// run on the audio thread.
std::atomic<MixerAudio*> g_instance{nullptr};
}

MixerAudio::MixerAudio(const runtime::IClock* clock) : _clock(clock) {
    _queue = &runtime::LoopQueue::main();
    _poller = _queue->addPoller([this] { deliverEnds(); });
}

MixerAudio::~MixerAudio() {
    // A copy, because stop() reaches halt(), which erases from _live during the loop.
    auto live = _live;
    for (auto& [chunk, weak] : live)
        if (auto c = weak.lock()) c->stop();
    for (auto& [chunk, weak] : _live)
        if (auto c = weak.lock()) c->_owner = nullptr;
    _live.clear();
    MixerAudio* self = this;
    // Another MixerAudio may have opened since and taken over the callback, which must then stay
    // installed.
    if (g_instance.compare_exchange_strong(self, nullptr) && MixerSession::isOpen()) Mix_ChannelFinished(nullptr);
    if (_queue) _queue->removePoller(_poller);
}

bool MixerAudio::open() {
    std::string error;
    if (!MixerSession::open("", &error)) {
        log::error("audio", "no audio output: " + error);
        return false;
    }
    g_instance = this;
    Mix_ChannelFinished(&MixerAudio::onChannelFinished);
    return true;
}

bool MixerAudio::isOpen() const { return MixerSession::isOpen() && g_instance.load() == this; }

bool MixerAudio::readyToDecode() { return MixerSession::isOpen() || open(); }

int MixerAudio::mixerVolume(double volume) {
    // Written this way round so that NaN is silent too. A volume of 0.5 gives 64, and 1.5 is
    // capped at 128.
    if (!(volume > 0)) return 0;
    return int(std::lround(std::min(volume, 1.0) * MIX_MAX_VOLUME));
}

void MixerAudio::panning(double pan, int& left, int& right) {
    if (std::isnan(pan)) pan = 0;
    pan = std::clamp(pan, -1.0, 1.0);
    // Only the side away from the pan gets quieter: 0.5 gives left 128 and right 255.
    left = pan > 0 ? int(std::lround(255 * (1 - pan))) : 255;
    right = pan < 0 ? int(std::lround(255 * (1 + pan))) : 255;
}

void MixerAudio::apply(int channel, const SoundTransform& transform) {
    Mix_Volume(channel, mixerVolume(transform.volume));
    int left = 255, right = 255;
    panning(transform.pan, left, right);
    Mix_SetPanning(channel, Uint8(left), Uint8(right));
}

std::shared_ptr<ISoundChannel> MixerAudio::play(const std::shared_ptr<const PcmBuffer>& pcm, double startMs,
                                                int passes, const SoundTransform& transform, PlaybackClass kind) {
    if (!pcm || !isOpen()) return nullptr;
    // Only this thread starts playbacks, so a channel found idle stays idle
    // until it is played here; its loudness is set before the first sample.
    // Channels 0 .. RESERVED_FOR_MUSIC - 1 are kept for music.
    int free = -1;
    // Music looks through channels 0 to 31, effects through 1 to 31.
    for (int i = kind == PlaybackClass::MUSIC ? 0 : RESERVED_FOR_MUSIC; i < MixerSession::CHANNELS && free < 0; ++i)
        if (!Mix_Playing(i)) free = i;
    if (free < 0) return nullptr;
    auto channel = std::make_shared<MixerChannel>(this, pcm, startMs, std::max(1, passes), transform, now());
    apply(free, transform);
    // The mixer counts extra repeats, so 3 passes are 2 loops. Raising passes to at least 1 keeps
    // out -1, which would loop forever.
    const int got = Mix_PlayChannel(free, channel->chunk(), std::max(1, passes) - 1);
    if (got < 0) return nullptr;
    channel->_channel = got;
    channel->_playing = true;
    // An end reported before this line is not lost: it waits in _finished until the main loop runs
    // deliverEnds().
    _live[channel->chunk()] = channel;
    return channel;
}

void MixerAudio::onChannelFinished(int channel) {
    // The mixer's thread (or a halt on the main thread): record and return.
    MixerAudio* self = g_instance.load();
    if (!self) return;
    std::lock_guard<std::mutex> lock(self->_mutex);
    // The chunk identifies the playback, since the channel number may be in use again by the time
    // the end is delivered.
    self->_finished.push_back({channel, Mix_GetChunk(channel)});
}

void MixerAudio::halt(MixerChannel& channel) {
    // The chunk test spares a newer playback on the same channel. The halt calls
    // onChannelFinished() before it returns, and that locks _mutex, so the lock may only be taken
    // afterwards.
    if (channel._playing && Mix_GetChunk(channel._channel) == channel.chunk() && Mix_Playing(channel._channel))
        Mix_HaltChannel(channel._channel);
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // Drops the report the halt has just caused, or a natural end not yet delivered, so a
        // stopped playback stays silent and a later chunk at the same address is not taken for
        // this one.
        std::erase_if(_finished, [&](const Finished& f) { return f.chunk == channel.chunk(); });
    }
    _live.erase(channel.chunk());
}

void MixerAudio::deliverEnds() {
    std::vector<Finished> finished;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // Taken out under the lock and handled outside it, because a listener may call stop(),
        // which locks _mutex again.
        finished.swap(_finished);
    }
    for (const auto& f : finished) {
        auto it = _live.find(f.chunk);
        // An earlier listener in this batch may have stopped this playback.
        if (it == _live.end()) continue;
        auto channel = it->second.lock();
        _live.erase(it);
        if (channel) channel->ended();
    }
}

}  // namespace platform::audio
