#pragma once
#include <memory>
#include <string>

#include "core/sounds/soundManager/ISoundClipChannel.h"
#include "core/sounds/soundManager/utils/ISoundTimeline.h"
#include "platform/audio/ISound.h"

namespace core::sounds::soundManager {

class SoundClip;

// One playback of a clip on the sound output. Fades, overlap timers and the
// delayed calls run on the animation clock (ISoundTimeline); the playback's
// loudness takes part in tweens through an adapter the clock holds weakly.
class SoundClipChannel : public ISoundClipChannel, public std::enable_shared_from_this<SoundClipChannel> {
public:
    SoundClipChannel(std::shared_ptr<platform::audio::ISound> sound, std::weak_ptr<SoundClip> clip, int type, int loops,
                     double start, Callback onComplete, Callback onLoop, utils::ISoundTimeline* timeline);
    ~SoundClipChannel() override;

    void play(double volume = -1, double start = 0, double pan = 0) override;
    void stop(bool immediate = false) override;
    void pause() override;
    void mute(bool muted = true) override;
    void resume(bool restart = true) override;
    void setVolume(double volume) override;
    double volume() const override { return _soundVolume; }
    bool muted() const override { return _muteChannel; }
    void setOnLoopComplete(Callback fn) override { _onLoop = std::move(fn); }
    void setOnComplete(Callback fn) override { _onComplete = std::move(fn); }
    void setNumLoops(int loops) override;
    int numLoops() const override { return _loops; }
    std::shared_ptr<platform::audio::ISoundChannel> channel() const override { return _channel; }
    double position() const override;
    bool ended() const override { return _ended; }
    double loudness() const override;

    // Operations for the clip.
    void setVolumeComponents(double type = -1, double sound = -1);
    void setMuteComponents(bool type, bool clip, bool channel);
    void fadeIn();
    void fadeOut();
    void setFadeInTime(double seconds);
    void setFadeOutTime(double seconds) { _fadeOutTime = seconds; }
    void setSpawnIntensity(double seconds) { _spawnIntensity = seconds; }
    double spawnIntensity() const { return _spawnIntensity; }
    double pan() const { return _pan; }
    double finalVolume() const { return _finalVolume; }
    const Callback& onCompleteFunc() const { return _onComplete; }
    // Past its last pass: its completion is running or has run.
    bool finishing() const { return _finishing || _ended; }
    const Callback& onLoopFunc() const { return _onLoop; }
    bool paused() const { return _paused; }

private:
    class Loudness;
    enum Call : uint64_t { OVERLAP = 1, FADE_START, PASS_END, FADE_STOP };

    void startPlatform();
    void endPlatform(bool keepStopFade = false);
    void onPassEnd();
    void end();
    void applyLoudness(double value);
    // The fade of a stop: the loudness falls to 0 and the channel ends when
    // the fade time is over, whatever sets the loudness meanwhile.
    void fadeOutAndStop();
    bool anyMuted() const { return _muteType || _muteClip || _muteChannel; }
    double clipLength() const;
    std::string clipName() const;
    void killCalls(bool keepStopFade = false);
    platform::events::ListenerKey key(Call c) const { return platform::events::ListenerKey::of(this, c); }

    std::shared_ptr<platform::audio::ISound> _sound;
    std::shared_ptr<platform::audio::ISoundChannel> _channel;
    int _type;
    bool _muteType = false, _muteClip = false, _muteChannel = false;
    double _typeVolume = 1, _soundVolume = 1, _finalVolume = 1;
    int _loops = 0;
    double _position = 0;
    Callback _onLoop;
    Callback _onComplete;
    bool _paused = false;
    bool _ended = false;
    bool _finishing = false;
    bool _stopping = false;
    std::weak_ptr<SoundClip> _clip;
    double _pan = 0;
    double _fadeInTime = 0;
    double _fadeOutTime = 0;
    double _spawnIntensity = 0;
    utils::ISoundTimeline* _timeline;
    std::shared_ptr<Loudness> _loudness;
    double _lastLength = 0;
    std::string _lastName;
};

}  // namespace core::sounds::soundManager
