/*
 * Gives the background music's name as one shared compile-time string.
 */
#pragma once
#include <string_view>

namespace zintaro::game::settings {

class MusicNames {
public:
    MusicNames() = delete;
    static constexpr std::string_view BACKGROUND = "BackgroundMusic";
};

}  // namespace zintaro::game::settings
