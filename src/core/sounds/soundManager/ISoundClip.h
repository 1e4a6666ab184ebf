/*
 * Declares how a catalogue sound is played and controlled as a whole, with operations that reach
 * its live playbacks together.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/sounds/SoundClipParams.h"
#include "core/sounds/soundManager/ISoundClipChannel.h"
#include "platform/events/EventDispatcher.h"

namespace core::sounds::soundManager {

// One decoded sound of the catalogue with its record and live playbacks.
class ISoundClip : public platform::events::EventDispatcher {
public:
    using Callback = ISoundClipChannel::Callback;

    // SoundClip takes the record's volume for 0 or less and the record's pan for 0, and returns
    // null once it is destroyed.
    virtual ISoundClipChannelPtr play(double volume = -1, int loops = -2, double start = 0, Callback onComplete = {},
                                      Callback onLoop = {}, double pan = 0) = 0;
    virtual void stop(bool immediate = false) = 0;
    virtual void pause() = 0;
    // The default differs from ISoundChannel::resume, where `restart` is true.
    virtual void resume(bool restart = false) = 0;
    virtual void mute(bool muted) = 0;
    virtual void destroy() = 0;
    virtual double volume() const = 0;
    virtual void setVolume(double volume) = 0;
    virtual std::string name() const = 0;
    virtual size_t numChannels() const = 0;
    // Returned by value, so a caller may remove channels while walking the result.
    virtual std::vector<ISoundClipChannelPtr> channels() const = 0;
    virtual void removeChannel(const ISoundClipChannelPtr& channel, bool immediate = false) = 0;
    virtual int type() const = 0;
    virtual SoundClipParamsPtr params() const = 0;
    virtual void setParams(SoundClipParamsPtr params) = 0;
};

using ISoundClipPtr = std::shared_ptr<ISoundClip>;

}  // namespace core::sounds::soundManager
