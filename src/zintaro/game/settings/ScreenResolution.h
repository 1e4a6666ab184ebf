/*
 * Holds fixed integer width and height pairs as compile-time constants; the deleted constructor
 * prevents making instances.
 */
#pragma once

namespace zintaro::game::settings {

class ScreenResolution {
public:
    ScreenResolution() = delete;
    static constexpr int WIDTH = 480;
    static constexpr int HEIGHT = 740;
    static constexpr int WIDTH_1X = 768;
    static constexpr int HEIGHT_1X = 1152;
};

}  // namespace zintaro::game::settings
