/*
 * Pairs one platform sound with a parameter record and keeps the playbacks made from it as
 * channels in _channels. The clip owns its channels, while a channel refers back through a weak
 * pointer, so neither keeps the other alive in a circle. Name, type and volume are read from the
 * record at the moment of the call. Clips of one variant group can share a record, so a change
 * inside it shows in each of them.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/sounds/soundManager/ISoundClip.h"
#include "core/sounds/soundManager/utils/ISoundTimeline.h"
#include "platform/audio/ISound.h"

namespace core::sounds {
class ISoundManager;
}

namespace core::sounds::soundManager {

class SoundClipChannel;

// A clip of the catalogue. It hears the manager's type volume and mute
// announcements from construction until destroy().
class SoundClip : public ISoundClip, public std::enable_shared_from_this<SoundClip> {
public:
    SoundClip(std::shared_ptr<platform::audio::ISound> sound, SoundClipParamsPtr params, ISoundManager* manager = nullptr,
              utils::ISoundTimeline* timeline = nullptr);
    ~SoundClip() override;

    ISoundClipChannelPtr play(double volume = -1, int loops = -2, double start = 0, Callback onComplete = {},
                              Callback onLoop = {}, double pan = 0) override;
    void stop(bool immediate = false) override;
    void pause() override;
    void resume(bool restart = false) override;
    void mute(bool muted) override;
    void destroy() override;
    double volume() const override { return _params ? _params->volume : 0; }
    void setVolume(double volume) override;
    std::string name() const override { return _params ? _params->name : std::string(); }
    size_t numChannels() const override { return _channels.size(); }
    std::vector<ISoundClipChannelPtr> channels() const override;
    void removeChannel(const ISoundClipChannelPtr& channel, bool immediate = false) override;
    int type() const override { return _params ? _params->type : 0; }
    SoundClipParamsPtr params() const override { return _params; }
    // Swaps the whole record. After a null one, name() answers an empty string and volume() and
    // type() answer 0.
    void setParams(SoundClipParamsPtr params) override { _params = std::move(params); }

    // Milliseconds; 0 while unknown. A write of 0 or less is ignored.
    double length() const { return _length; }
    void setLength(double ms) {
        if (ms > 0) _length = ms;
    }
    const std::shared_ptr<platform::audio::ISound>& sound() const { return _sound; }
    void addChannel(const std::shared_ptr<SoundClipChannel>& channel);
    // The overlap timer of a looping effect: the next pass as a new playback.
    void loopSoundHandler(const std::shared_ptr<SoundClipChannel>& channel);
    bool destroyed() const { return _destroyed; }

private:
    void onManagerVolume();
    void onManagerMute();
    void onChannelComplete(SoundClipChannel* channel);
    double randomizeVolume(double v, double r) const;
    double randomizeSpawn(double s, double r) const;

    // Not owned, and null by default; the manager has to outlive the clip or destroy it first.
    ISoundManager* _manager;
    std::shared_ptr<platform::audio::ISound> _sound;
    SoundClipParamsPtr _params;
    std::vector<std::shared_ptr<SoundClipChannel>> _channels;
    bool _muted = false;
    // Kept apart from the platform sound because that sound may report no length of its own, while
    // channels need one for overlap and fade timing.
    double _length = 0;
    utils::ISoundTimeline* _timeline;
    bool _destroyed = false;
};

using SoundClipPtr = std::shared_ptr<SoundClip>;

}  // namespace core::sounds::soundManager
