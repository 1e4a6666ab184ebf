/*
 * Runs one playback of a sound as a chain of platform playbacks, one per pass. startPlatform()
 * opens a pass and arms its timers or completion listener; onPassEnd() opens the next pass or
 * finishes the channel; pause() and end() close the current pass through endPlatform(). Position,
 * loop count and volumes live in the channel and outlast a pass, so resume() can open a new one
 * where the last stopped. Once _ended is set, no further pass starts.
 */
#include "core/sounds/soundManager/SoundClipChannel.h"

#include <algorithm>
#include <cmath>

#include "core/common/logger/Logger.h"
#include "core/sounds/SoundDefines.h"
#include "core/sounds/soundManager/SoundClip.h"
#include "core/sounds/soundManager/SoundClipEvent.h"
#include "core/sounds/soundManager/utils/Utils.h"

namespace core::sounds::soundManager {

using common::logger::Logger;
using PlatformChannel = platform::audio::ISoundChannel;

// The loudness of whatever platform playback the channel has now.
class SoundClipChannel::Loudness : public utils::ILoudness {
public:
    // Weak, so a tween that outlasts its pass cannot hold the platform playback: with the target
    // gone, reads give 0 and writes are dropped.
    std::weak_ptr<PlatformChannel> target;
    double loudness() const override {
        auto t = target.lock();
        return t ? t->transform().volume : 0;
    }
    void setLoudness(double value) override {
        if (auto t = target.lock()) {
            // Reads the transform back and changes the volume alone, so the pan survives each step
            // of a fade.
            auto tr = t->transform();
            tr.volume = value;
            t->setTransform(tr);
        }
    }
};

SoundClipChannel::SoundClipChannel(std::shared_ptr<platform::audio::ISound> sound, std::weak_ptr<SoundClip> clip,
                                   int type, int loops, double start, Callback onComplete, Callback onLoop,
                                   utils::ISoundTimeline* timeline)
    : _sound(std::move(sound)), _type(type), _position(start), _onLoop(std::move(onLoop)),
      _onComplete(std::move(onComplete)), _clip(std::move(clip)), _timeline(timeline),
      _loudness(std::make_shared<Loudness>()) {
    setNumLoops(loops);
    // These two calls are made for their side effect: they store length and name while the clip is
    // reachable, for use after it has gone.
    clipLength();
    clipName();
}

SoundClipChannel::~SoundClipChannel() {
    // Pending calls of the clock hold this channel weakly and lapse by themselves.
    if (_channel) {
        // Listeners go first, so that stopping cannot call into an object under destruction.
        _channel->removeListenersOf(this);
        _channel->stop();
    }
}

double SoundClipChannel::clipLength() const {
    auto* self = const_cast<SoundClipChannel*>(this);
    if (auto c = _clip.lock()) self->_lastLength = c->length();
    return _lastLength;
}

std::string SoundClipChannel::clipName() const {
    auto* self = const_cast<SoundClipChannel*>(this);
    if (auto c = _clip.lock()) self->_lastName = c->name();
    return _lastName;
}

void SoundClipChannel::setNumLoops(int loops) {
    if (loops == _loops) return;
    // The default depends on the type: endless for music, one pass otherwise. Other numbers count
    // the passes after the first, so 2 gives three passes when they repeat in place.
    if (loops == SoundDefines::DEFAULT_LOOPS)
        _loops = _type == SoundDefines::TYPE_MUSIC ? SoundDefines::INFINITE_LOOPS : 0;
    else
        _loops = loops;
}

void SoundClipChannel::play(double volume, double start, double pan) {
    // -1 keeps the sound volume set earlier.
    if (volume != -1) _soundVolume = volume;
    _pan = pan;
    _position = start;
    // With type volume 0.5 and sound volume 0.8 this gives 0.4; a product above 1 is cut to 1.
    _finalVolume = std::min(1.0, std::max(0.0, _typeVolume * _soundVolume));
    startPlatform();
}

void SoundClipChannel::killCalls(bool keepStopFade) {
    if (!_timeline) return;
    for (Call c : {OVERLAP, FADE_START, PASS_END}) _timeline->killDelayedCalls(key(c));
    // The timers above belong to a pass and go in either case. The fade and its pending stop
    // belong to the channel, so they stay when a stopping channel merely changes pass.
    if (keepStopFade && _stopping) return;
    _timeline->killTweensOf(_loudness.get());
    _timeline->killDelayedCalls(key(FADE_STOP));
    _stopping = false;
}

void SoundClipChannel::endPlatform(bool keepStopFade) {
    killCalls(keepStopFade);
    if (_channel) {
        // Moved out before stop(), so code reached from there already finds the channel without a
        // playback.
        auto old = std::move(_channel);
        _channel.reset();
        old->removeListenersOf(this);
        old->stop();
    }
    _loudness->target.reset();
}

void SoundClipChannel::startPlatform() {
    if (_ended) return;
    // A fading stop goes on across a new pass (music restarting in place).
    const bool fading = _stopping;
    // Must be read before endPlatform() clears the target, which would turn it into 0. The new
    // pass then starts at the faded level instead of jumping back to full volume.
    const double level = fading ? _loudness->loudness() : 0;
    endPlatform(true);
    const double length = clipLength();
    // Without a known length there is no random point, overlap or fade timing.
    if (_position == SoundDefines::RANDOM_POSITION) _position = length > 0 ? utils::Utils::random() * length : 0;
    if (length <= 0) _position = 0;
    const auto kind = _type == SoundDefines::TYPE_MUSIC ? platform::audio::PlaybackClass::MUSIC
                                                        : platform::audio::PlaybackClass::EFFECT;
    auto platformChannel =
        _sound ? _sound->play(_position, 1, {anyMuted() ? 0 : (fading ? level : _finalVolume), _pan}, kind) : nullptr;
    if (!platformChannel) {
        Logger::trace("sound Failed to create channel " + clipName());
        // A failed start ends the channel: COMPLETE is dispatched, but _onComplete does not run.
        end();
        return;
    }
    _channel = platformChannel;
    _loudness->target = _channel;
    std::weak_ptr<SoundClipChannel> weak = weak_from_this();
    if (_timeline && length > 0) {
        if (_loops > 0 && _spawnIntensity > 0) {
            // The next pass starts before this one is over: 3000 ms from position 0 with an
            // intensity of 0.5 fires after 2.5 s. If the rest is no longer than the intensity,
            // nothing is subtracted.
            double t = (length - _position) / 1000.0;
            if (t > _spawnIntensity) t -= _spawnIntensity;
            _timeline->delayedCall(t, key(OVERLAP), [weak] {
                auto self = weak.lock();
                if (!self || self->_ended) return;
                if (auto clip = self->_clip.lock()) clip->loopSoundHandler(self);
            });
        }
        const double remaining = (length - _channel->position()) / 1000.0;
        // Timed so that the fade ends with the sound: 3 s remaining and a 1 s fade start it after
        // 2 s. With loops left there is no fade, since another pass follows.
        if (remaining > 0 && _fadeOutTime > 0 && _fadeOutTime < remaining && _loops == 0)
            _timeline->delayedCall(remaining - _fadeOutTime, key(FADE_START), [weak] {
                if (auto self = weak.lock()) self->fadeOut();
            });
    }
    if ((_sound && _sound->length() > 0) || length <= 0 || !_timeline) {
        _channel->addEventListener(PlatformChannel::SOUND_COMPLETE, platform::events::ListenerKey::of(this, 0),
                                   [weak](platform::events::Event&) {
                                       if (auto self = weak.lock()) self->onPassEnd();
                                   });
    } else {
        _timeline->delayedCall(length / 1000.0, key(PASS_END), [weak] {
            if (auto self = weak.lock()) self->onPassEnd();
        });
    }
    _paused = false;
}

void SoundClipChannel::onPassEnd() {
    if (_ended) return;
    // A callback may release the last outside reference, so the channel holds itself until this
    // method returns.
    auto keep = shared_from_this();
    // The callbacks run from copies: a play they ask for may set new ones here.
    if (Callback onLoop = _onLoop) onLoop();
    // The loop callback may have stopped the channel.
    if (_ended) return;
    // An effect with a spawn intensity does not repeat in place; its next pass is a separate
    // playback started by the overlap timer, so this channel finishes here.
    if (_type == SoundDefines::TYPE_MUSIC || _spawnIntensity == 0) {
        _position = 0;
        if (_loops > 0 || _loops == SoundDefines::INFINITE_LOOPS) {
            if (_loops > 0) --_loops;
            startPlatform();
            return;
        }
    }
    // Done: a play asked for by the completion gets a channel of its own.
    _finishing = true;
    if (Callback onComplete = _onComplete) onComplete();
    end();
}

void SoundClipChannel::end() {
    // Killing a pending FADE_STOP call can drop the last reference to this channel.
    auto keep = shared_from_this();
    endPlatform();
    if (!_ended) {
        // Set before the dispatch, so a listener that stops the channel again causes no second
        // COMPLETE. The clip is released after it and is still reachable from listeners.
        _ended = true;
        dispatchEventWith(SoundClipEvent::COMPLETE);
    }
    _clip.reset();
}

void SoundClipChannel::stop(bool immediate) {
    // Only a sounding endless loop with a fade-out time fades; the rest ends at once. A repeated
    // soft stop leaves the running fade alone.
    if (!immediate && _channel && _fadeOutTime > 0 && _loops == SoundDefines::INFINITE_LOOPS) {
        if (!_stopping) fadeOutAndStop();
        return;
    }
    _paused = false;
    end();
}

void SoundClipChannel::fadeOut() {
    if (!_channel || !_timeline) return;
    _timeline->killTweensOf(_loudness.get());
    _timeline->tweenLoudness(_loudness, 0, _fadeOutTime);
}

void SoundClipChannel::fadeOutAndStop() {
    if (!_timeline) {
        end();
        return;
    }
    fadeOut();
    _stopping = true;
    // The clip has already let go of a stopping channel, and callers keep none:
    // the pending stop holds it, so the fade runs to its end (killing the call
    // lets go of it too).
    auto self = shared_from_this();
    _timeline->delayedCall(_fadeOutTime, key(FADE_STOP), [self] { self->stop(true); });
}

void SoundClipChannel::fadeIn() {
    if (!_channel || !_timeline) return;
    _timeline->killTweensOf(_loudness.get());
    _loudness->setLoudness(0);
    _timeline->tweenLoudness(_loudness, anyMuted() ? 0 : _finalVolume, _fadeInTime);
}

void SoundClipChannel::setFadeInTime(double seconds) {
    _fadeInTime = seconds;
    // Before playback starts, the time is just stored.
    if (seconds > 0 && _channel) fadeIn();
}

void SoundClipChannel::pause() {
    if (!_channel) return;
    // A stop that is fading out is finished, not kept for a resume.
    if (_stopping) {
        stop(true);
        return;
    }
    _paused = true;
    const double length = clipLength();
    const double p = _channel->position();
    // The platform position may exceed one length: 7500 ms in a 3000 ms sound is saved as 1500. It
    // has to be read before endPlatform() drops the playback.
    _position = length > 0 ? std::fmod(p, length) : p;
    endPlatform();
}

void SoundClipChannel::resume(bool restart) {
    if (_ended) return;
    // A channel that is sounding is left alone, even with restart set.
    if (_paused || (restart && !_channel)) startPlatform();
}

double SoundClipChannel::position() const { return _channel ? _channel->position() : _position; }

double SoundClipChannel::loudness() const { return _channel ? _channel->transform().volume : 0; }

void SoundClipChannel::applyLoudness(double value) {
    // Without a playback the stored volume and mute flags wait for the next startPlatform().
    if (!_channel) return;
    // A running fade ends here; the stop of a fading stop still comes on time.
    if (_timeline) _timeline->killTweensOf(_loudness.get());
    _channel->setTransform({anyMuted() ? 0 : value, _pan});
}

void SoundClipChannel::setVolumeComponents(double type, double sound) {
    if (type != -1) _typeVolume = type;
    if (sound != -1) _soundVolume = sound;
    _finalVolume = std::min(1.0, std::max(0.0, _typeVolume * _soundVolume));
    applyLoudness(_finalVolume);
}

void SoundClipChannel::setMuteComponents(bool type, bool clip, bool channel) {
    _muteType = type;
    _muteClip = clip;
    _muteChannel = channel;
    applyLoudness(_finalVolume);
}

void SoundClipChannel::setVolume(double volume) {
    // The clamp also keeps a caller's -1 from being taken as "leave unchanged".
    setVolumeComponents(-1, std::clamp(volume, 0.0, 1.0));
}

void SoundClipChannel::mute(bool muted) { setMuteComponents(_muteType, _muteClip, muted); }

}  // namespace core::sounds::soundManager
