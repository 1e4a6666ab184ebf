#pragma once
#include <string_view>

namespace core::sounds {

// What a sound at its playback limit does with a new play.
struct PlaybacksBehavior {
    static constexpr std::string_view STEAL_OLDEST = "StealOldest";
    static constexpr std::string_view STEAL_NEWEST = "StealNewest";
    static constexpr std::string_view STEAL_QUIETEST = "StealQuietest";
    static constexpr std::string_view NONE = "None";
};

}  // namespace core::sounds
