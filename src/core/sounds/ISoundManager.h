#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "core/sounds/ISoundChannel.h"
#include "core/sounds/ISoundLibrary.h"
#include "core/sounds/SoundClipParams.h"
#include "platform/audio/ISound.h"
#include "platform/events/EventDispatcher.h"

namespace core::assets {
class BatchResourceLoader;
}
namespace core::sounds::soundManager {
class ISoundClip;
}

namespace core::sounds {

// Sound playback: the catalogue of the sound list, playback by id with
// per-sound limits, and a mute flag and volume per sound type. The manager
// dispatches SoundManagerEvent::INITIALIZED on itself. Lengths are in ms.
class ISoundManager : public platform::events::EventDispatcher {
public:
    static constexpr std::string_view QUALIFIED_NAME = "core::sounds::ISoundManager";
    // Sound types of the per-type operations.
    static constexpr int TYPE_ALL = -1;
    static constexpr int TYPE_EFFECTS = 0;
    static constexpr int TYPE_MUSIC = 1;
    static constexpr int TYPE_VOICE_OVER = 2;
    using Callback = std::function<void()>;
    using BatchPtr = std::shared_ptr<assets::BatchResourceLoader>;

    // Reads the parsed sound list and preloads the sounds marked for it;
    // INITIALIZED goes out when that batch completes or fails, or before this
    // returns when nothing is marked.
    virtual void initialize(const pugi::xml_node& soundList) = 0;
    // The same with a batch its owner starts, and a library of built-in sounds.
    virtual void initialize(const pugi::xml_node& soundList, BatchPtr batch, ISoundLibrary* library = nullptr) = 0;
    // A pan of 0 keeps the sound's own pan; a volume of 0 or less keeps the
    // sound list's volume, a positive one replaces it; loops -2 keeps the
    // sound's own loop setting, -1 is endless, n is n repeats; a start of -1 is
    // a random point. Nothing plays (null) while the id is loading, not loaded,
    // or refused by its limit of simultaneous playbacks; when the output has no
    // free channel the playback comes back already ended.
    virtual std::shared_ptr<ISoundChannel> playSound(std::string_view soundId, double pan = 0, double volume = -1,
                                                     int loops = -2, double startPosition = 0,
                                                     std::function<void()> onComplete = {},
                                                     std::function<void()> onLoop = {}) = 0;
    // Volume of every sound of a type (0 effects, 1 music, 2 voice-over, -1 all).
    virtual void setSoundTypeVolume(int soundType, double volume) = 0;

    // The clip; for a group id the queue's next variant (the queue advances).
    virtual std::shared_ptr<soundManager::ISoundClip> getSound(const std::string& id) = 0;
    virtual void addSound(std::shared_ptr<platform::audio::ISound> sound, SoundClipParamsPtr params) = 0;
    virtual void removeSound(const std::string& id) = 0;
    virtual int getNumSounds(int type = -1) const = 0;
    virtual void stopSound(const std::string& id) = 0;
    virtual void pauseSound(const std::string& id) = 0;
    virtual void resumeSound(const std::string& id) = 0;
    virtual void stopAllSounds(int type = -1) = 0;
    virtual void pauseAllSounds(int type = -1) = 0;
    virtual void resumeAllSounds(int type = -1) = 0;
    virtual void toggleSoundType(int type) = 0;
    virtual void muteSoundType(int type, bool muted) = 0;
    virtual bool isSoundTypeMuted(int type) const = 0;
    virtual double getSoundTypeVolume(int type) const = 0;
    virtual void addSoundWithoutParams(std::shared_ptr<platform::audio::ISound> sound, const std::string& id,
                                       double length = 0) = 0;
    virtual void loadOtherSounds(BatchPtr batch = nullptr) = 0;
    virtual void loadSoundsPack(int pack, BatchPtr batch = nullptr) = 0;
};

}  // namespace core::sounds
