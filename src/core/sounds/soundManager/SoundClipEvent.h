#pragma once
#include <string_view>

namespace core::sounds::soundManager {

// Event types of clips and channels.
struct SoundClipEvent {
    static constexpr std::string_view LOADED = "sce.loaded";
    static constexpr std::string_view VOLUME_CHANGED = "sce.volchanged";
    static constexpr std::string_view MUTE_CHANGED = "sce.mutechanged";
    static constexpr std::string_view TYPE_OFF = "sce.typeoff";
    static constexpr std::string_view TYPE_ON = "sce.typeon";
    static constexpr std::string_view COMPLETE = "sce.complete";
    static constexpr std::string_view LOOP = "sce.loop";
    // Key of the type in VOLUME_CHANGED and MUTE_CHANGED.
    static constexpr std::string_view TYPE = "_type";
};

}  // namespace core::sounds::soundManager
