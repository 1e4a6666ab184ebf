#pragma once
#include <string_view>

namespace core::sounds {

// Announcements of the sound manager, dispatched on itself (not bubbling).
class SoundManagerEvent {
public:
    SoundManagerEvent() = delete;
    static constexpr std::string_view INITIALIZED = "soundmanagerevent.initialized";
    static constexpr std::string_view LOADING_PROGRESS = "soundmanagerevent.loading_progress";
    static constexpr std::string_view OTHER_SOUND_LOADED = "otherSoundLoaded";
    static constexpr std::string_view SOUNDS_PACK_LOADED = "soundPackLoaded";
    // Data keys.
    static constexpr std::string_view RATIO = "ratio";
    static constexpr std::string_view PACK_NUMBER = "packNumber";
};

}  // namespace core::sounds
