#pragma once
#include <string_view>

namespace core::sounds {

class SoundManagerEvent {
public:
    SoundManagerEvent() = delete;
    static constexpr std::string_view INITIALIZED = "soundmanagerevent.initialized";
};

}  // namespace core::sounds
