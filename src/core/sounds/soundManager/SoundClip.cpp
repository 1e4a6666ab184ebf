/*
 * Plays one sound and keeps the list of its live channels, combining the manager's volume and mute
 * for the sound type with the clip's own. Play creates a channel and listens for its completion,
 * which takes it off the list again; change events from the manager are pushed to the channels
 * already playing. Operations on the whole list walk a copy, since a channel may leave the list
 * while they run. Destroy is final: play then returns null.
 */
#include "core/sounds/soundManager/SoundClip.h"

#include <algorithm>

#include "core/common/logger/Logger.h"
#include "core/sounds/ISoundManager.h"
#include "core/sounds/SoundDefines.h"
#include "core/sounds/soundManager/SoundClipChannel.h"
#include "core/sounds/soundManager/SoundClipEvent.h"
#include "core/sounds/soundManager/utils/Utils.h"

namespace core::sounds::soundManager {

using common::logger::Logger;
using platform::events::ListenerKey;
using utils::Utils;

SoundClip::SoundClip(std::shared_ptr<platform::audio::ISound> sound, SoundClipParamsPtr params, ISoundManager* manager,
                     utils::ISoundTimeline* timeline)
    : _manager(manager), _sound(std::move(sound)), _params(std::move(params)), _timeline(timeline) {
    // Both lambdas hold a bare `this`, so they must be removed before the clip goes; the numbers
    // in the keys tell the clip's listeners apart. Without a manager the clip works alone, at type
    // volume 1 and unmuted.
    if (_manager) {
        _manager->addEventListener(SoundClipEvent::VOLUME_CHANGED, ListenerKey::of(this, 1),
                                   [this](platform::events::Event&) { onManagerVolume(); });
        _manager->addEventListener(SoundClipEvent::MUTE_CHANGED, ListenerKey::of(this, 2),
                                   [this](platform::events::Event&) { onManagerMute(); });
    }
}

SoundClip::~SoundClip() {
    if (_manager) _manager->removeListenersOf(this);
    // A caller may still hold a channel after the clip is gone, and its completion must not call
    // into a dead object.
    for (auto& c : _channels) c->removeListenersOf(this);
}

std::vector<ISoundClipChannelPtr> SoundClip::channels() const {
    return std::vector<ISoundClipChannelPtr>(_channels.begin(), _channels.end());
}

// Draws from the range v - r to v + r, cut to 0 and 1: v 0.5 with r 0.2 gives 0.3 to 0.7, and v
// 0.9 gives 0.7 to 1. A second draw above 0.9 takes the upper end outright.
double SoundClip::randomizeVolume(double v, double r) const {
    if (r == 0) return v;
    const double low = std::max(0.0, v - r), high = std::min(1.0, v + r);
    double t = Utils::random();
    if (Utils::random() > 0.9) t = 1;
    return low + t * (high - low);
}

double SoundClip::randomizeSpawn(double s, double r) const {
    if (r == 0) return 0;
    const double low = std::max(0.0, s - r), high = std::min(_length, s + r);
    double t = Utils::random();
    if (Utils::random() > 0.9) t = 1;
    return low + t * (high - low);
}

ISoundClipChannelPtr SoundClip::play(double volume, int loops, double start, Callback onComplete, Callback onLoop,
                                     double pan) {
    if (_destroyed || !_params) return nullptr;
    const double typeVolume = _manager ? _manager->getSoundTypeVolume(type()) : 1;
    const bool typeMuted = _manager ? _manager->isSoundTypeMuted(type()) : false;
    // The record counts passes while a channel counts repeats, hence the minus one: 1 gives 0
    // repeats and 3 gives 2. The widening to 64 bits lets an unsigned 0 become -1, which is
    // endless. Music is endless whatever its record says.
    if (loops == SoundDefines::DEFAULT_LOOPS)
        loops = type() == SoundDefines::TYPE_MUSIC ? SoundDefines::INFINITE_LOOPS : int(int64_t(_params->loops) - 1);
    const double v = randomizeVolume(volume > 0 ? volume : _params->volume, _params->volumeRand);
    // Only a limit of one is handled in this method. An endless request takes over the running
    // channel, unless that is already finishing: it plays on with the new volume and callbacks,
    // and the caller gets the same channel back.
    if (_params->maxPlaybacks <= 1 && !_channels.empty()) {
        if (loops == SoundDefines::INFINITE_LOOPS && !_channels.front()->finishing()) {
            auto first = _channels.front();
            first->setNumLoops(loops);
            first->setVolumeComponents(-1, v);
            first->setOnComplete(std::move(onComplete));
            first->setOnLoopComplete(std::move(onLoop));
            return first;
        }
        // In the other cases the running playback gives way, with a stop that is not immediate.
        removeChannel(_channels.front());
    }
    // The clip owns its channels, so a channel gets only a weak reference back; a strong one would
    // keep both alive for ever. The clip itself must be held by a shared_ptr for this to work.
    auto channel = std::make_shared<SoundClipChannel>(_sound, weak_from_this(), type(), loops, start,
                                                      std::move(onComplete), std::move(onLoop), _timeline);
    // Registered before it starts, so that a completion raised during play already finds the
    // listener and takes the channel off the list. The local pointer keeps it valid for the
    // caller.
    addChannel(channel);
    channel->setSpawnIntensity(randomizeSpawn(_params->spawnIntensity, _params->spawnIntensityRand));
    channel->setVolumeComponents(typeVolume, v);
    channel->setMuteComponents(typeMuted, _muted, false);
    const double p = pan != 0 ? pan : _params->pan;
    channel->setFadeOutTime(_params->fadeOut);
    channel->play(v, start, p);
    channel->setFadeInTime(_params->fadeIn);
    return channel;
}

void SoundClip::addChannel(const std::shared_ptr<SoundClipChannel>& channel) {
    _channels.push_back(channel);
    // The listener is stored in the channel itself, so capturing the shared_ptr would make the
    // channel own itself and never be freed.
    SoundClipChannel* raw = channel.get();
    channel->addEventListener(SoundClipEvent::COMPLETE, ListenerKey::of(this, 3),
                              [this, raw](platform::events::Event&) { onChannelComplete(raw); });
}

void SoundClip::onChannelComplete(SoundClipChannel* channel) {
    auto it = std::find_if(_channels.begin(), _channels.end(), [&](auto& c) { return c.get() == channel; });
    if (it == _channels.end()) return;
    // This runs inside the channel's own dispatch, and the list may hold the last reference, so
    // the copy keeps the channel alive until the handler returns.
    auto keep = *it;
    keep->removeListenersOf(this);
    _channels.erase(it);
}

void SoundClip::removeChannel(const ISoundClipChannelPtr& channel, bool immediate) {
    auto it = std::find_if(_channels.begin(), _channels.end(), [&](auto& c) { return c == channel; });
    if (it == _channels.end()) {
        Logger::trace("sound Cannot remove channel from sound " + name() + ". Channel not found.");
        return;
    }
    auto keep = *it;
    // The listener and the list entry go before the stop, so a completion raised by it does not
    // come back to onChannelComplete, and numChannels drops at once even if the sound is still
    // dying away.
    keep->removeListenersOf(this);
    _channels.erase(it);
    keep->stop(immediate);
}

void SoundClip::loopSoundHandler(const std::shared_ptr<SoundClipChannel>& channel) {
    // Endless channels (-1) and those with no repeats left end here. Otherwise the repeat is a new
    // playback through play: a count of 2 starts one with 1, that one starts another with 0, and
    // the chain stops.
    if (channel->numLoops() <= 0) return;
    const int lowered = channel->numLoops() - 1;
    channel->setNumLoops(lowered);
    play(channel->volume(), lowered, 0, channel->onCompleteFunc(), channel->onLoopFunc(), channel->pan());
}

void SoundClip::stop(bool immediate) {
    auto list = _channels;
    for (auto& c : list) removeChannel(c, immediate);
}

void SoundClip::pause() {
    auto list = _channels;
    for (auto& c : list) c->pause();
}

void SoundClip::resume(bool restart) {
    auto list = _channels;
    for (auto& c : list) c->resume(restart);
}

void SoundClip::mute(bool muted) {
    _muted = muted;
    // The type's flag is asked for afresh each time, which lets onManagerMute reuse this method by
    // handing back the clip's own flag.
    const bool typeMuted = _manager ? _manager->isSoundTypeMuted(type()) : false;
    auto list = _channels;
    for (auto& c : list) c->setMuteComponents(typeMuted, _muted, c->muted());
}

void SoundClip::setVolume(double volume) {
    // Writes to the record itself, so later plays use this volume too, as do those of other clips
    // sharing the record. Of the channels already playing, only this clip's own are changed.
    if (_params) _params->volume = volume;
    auto list = _channels;
    for (auto& c : list) c->setVolumeComponents(-1, volume);
}

void SoundClip::onManagerVolume() {
    const double v = _manager->getSoundTypeVolume(type());
    auto list = _channels;
    for (auto& c : list) c->setVolumeComponents(v, -1);
}

void SoundClip::onManagerMute() { mute(_muted); }

void SoundClip::destroy() {
    if (_destroyed) return;
    // The channels are stopped while the manager and the record are still there. Nulling the
    // manager afterwards keeps the destructor from touching one that may be gone by then.
    stop(false);
    if (_manager) _manager->removeListenersOf(this);
    _manager = nullptr;
    _destroyed = true;
    _sound.reset();
    _params.reset();
}

}  // namespace core::sounds::soundManager
