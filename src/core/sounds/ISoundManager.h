#pragma once
#include <functional>
#include <memory>
#include <string_view>

#include <pugixml.hpp>

#include "core/sounds/ISoundChannel.h"
#include "platform/events/EventDispatcher.h"

namespace core::sounds {

// Sound playback. The manager dispatches SoundManagerEvent::INITIALIZED on itself.
class ISoundManager : public platform::events::EventDispatcher {
public:
    static constexpr std::string_view QUALIFIED_NAME = "core::sounds::ISoundManager";
    // Sound types of setSoundTypeVolume.
    static constexpr int TYPE_ALL = -1;
    static constexpr int TYPE_EFFECTS = 0;
    static constexpr int TYPE_MUSIC = 1;
    static constexpr int TYPE_VOICE_OVER = 2;

    // Reads the parsed sound list and preloads the sounds marked for it;
    // INITIALIZED goes out when that batch completes or fails, or before this
    // returns when nothing is marked.
    virtual void initialize(const pugi::xml_node& soundList) = 0;
    // A pan of 0 keeps the sound's own pan; a volume of 0 or less keeps the
    // sound list's volume, a positive one replaces it; loops -2 keeps the
    // sound's own loop setting. Nothing plays (null) while the id is loading,
    // not loaded, or refused by its limit of simultaneous playbacks.
    virtual std::shared_ptr<ISoundChannel> playSound(std::string_view soundId, double pan = 0, double volume = -1,
                                                     int loops = -2, double startPosition = 0,
                                                     std::function<void()> onComplete = {},
                                                     std::function<void()> onLoop = {}) = 0;
    // Volume 0 to 1 of every sound of a type (0 effects, 1 music, 2 voice-over, -1 all).
    virtual void setSoundTypeVolume(int soundType, double volume) = 0;
};

}  // namespace core::sounds
