/*
 * Simulates playbacks against a clock, and implements both the device and its channels. play()
 * lists a channel that notes its start time; the poller runs update(), which ends the channels
 * whose time has run out and has them announce SOUND_COMPLETE. The list holds weak references, so
 * a caller that drops its last one gets no completion. Each channel points back to the device to
 * read the time.
 */
#include "platform/audio/HeadlessAudio.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/HeadlessChannel.h"
#include "platform/log/Log.h"

namespace platform::audio {

HeadlessAudio::HeadlessAudio(const runtime::IClock* clock, size_t maxChannels)
    : _clock(clock), _maxChannels(maxChannels) {
    _queue = &runtime::LoopQueue::main();
    _poller = _queue->addPoller([this] { update(); });
}

HeadlessAudio::~HeadlessAudio() {
    // A caller may hold a listed channel longer than the device lives; with no owner, elapsed()
    // returns 0 instead of asking a destroyed device for the time.
    for (auto& weak : _live)
        if (auto c = weak.lock()) {
            c->_playing = false;
            c->_owner = nullptr;
        }
    _live.clear();
    if (_queue) _queue->removePoller(_poller);
}

bool HeadlessAudio::readyToDecode() {
    if (MixerSession::isOpen()) return true;
    std::string error;
    if (MixerSession::open("dummy", &error)) return true;
    log::error("audio", "no audio decoder: " + error);
    return false;
}

size_t HeadlessAudio::activeChannels() const {
    size_t n = 0;
    for (auto& weak : _live)
        if (auto c = weak.lock(); c && c->_playing) ++n;
    return n;
}

std::shared_ptr<ISoundChannel> HeadlessAudio::play(const std::shared_ptr<const PcmBuffer>& pcm, double startMs,
                                                   int passes, const SoundTransform& transform, PlaybackClass kind) {
    if (!pcm) return nullptr;
    // stop() and dropped references leave their entries behind, so these go before the counts
    // below are taken.
    std::erase_if(_live, [](const std::weak_ptr<HeadlessChannel>& w) {
        auto c = w.lock();
        return !c || !c->_playing;
    });
    // As the mixer does: effects leave the channels kept for music alone.
    size_t effects = 0;
    for (auto& w : _live)
        if (auto c = w.lock(); c && c->_kind == PlaybackClass::EFFECT) ++effects;
    const size_t reserved = std::min(_maxChannels, size_t(RESERVED_FOR_MUSIC));
    if (_live.size() >= _maxChannels) return nullptr;
    // With 32 channels effects stop at 31; with a single channel no effect plays at all.
    if (kind == PlaybackClass::EFFECT && effects >= _maxChannels - reserved) return nullptr;
    const double length = pcm->lengthMs();
    // Negative and NaN starts become 0. A start at or past the end becomes the length, which
    // leaves no time to run, so the next update() ends it.
    const double start = std::clamp(startMs > 0 ? startMs : 0.0, 0.0, length);
    auto channel = std::make_shared<HeadlessChannel>(this, length, start, std::max(1, passes), transform);
    channel->_kind = kind;
    _live.push_back(channel);
    return channel;
}

void HeadlessAudio::update() {
    // Listeners run inside ended() and may call play(), which changes _live, so the due channels
    // are collected before the first one is told.
    std::vector<std::shared_ptr<HeadlessChannel>> due;
    for (auto& weak : _live)
        if (auto c = weak.lock(); c && c->_playing && c->remaining() <= 0) due.push_back(c);
    for (auto& c : due) c->ended();
    std::erase_if(_live, [](const std::weak_ptr<HeadlessChannel>& w) {
        auto c = w.lock();
        return !c || !c->_playing;
    });
}

HeadlessChannel::HeadlessChannel(HeadlessAudio* owner, double lengthMs, double startMs, int passes,
                                 SoundTransform transform)
    : _owner(owner), _length(lengthMs), _start(startMs), _passes(passes), _transform(transform),
      _startedAt(owner->now()) {}

HeadlessChannel::~HeadlessChannel() = default;

double HeadlessChannel::elapsed() const { return _owner ? double(_owner->now() - _startedAt) : 0; }

// Every pass restarts at _start, not at 0. A 1000 ms sound started at 250 with 2 passes has 750 *
// 2 - 900 = 600 ms left after 900 ms, and position() then gives 250 + 150 = 400.
double HeadlessChannel::remaining() const { return (_length - _start) * _passes - elapsed(); }

double HeadlessChannel::position() const {
    if (!_playing) return _endPosition;
    const double pass = _length - _start;
    double e = elapsed();
    if (pass <= 0) return _length;
    if (e >= pass * _passes) return _length;
    return _start + std::fmod(e, pass);
}

void HeadlessChannel::stop() {
    if (!_playing) return;
    // Read before the flag drops, because position() answers from _endPosition once _playing is
    // false.
    _endPosition = position();
    _playing = false;
}

void HeadlessChannel::ended() {
    if (!_playing) return;
    _endPosition = _length;
    _playing = false;
    // Keeps the channel alive if a listener releases the caller's reference during the dispatch.
    auto keep = shared_from_this();
    dispatchEventWith(SOUND_COMPLETE);
}

}  // namespace platform::audio
