#pragma once
#include <cstdint>
#include <vector>

namespace platform::runtime {

// Pixels read back from the frame buffer: RGBA, 8 bits a channel, rows top-down.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4

    // The pixels of the current GL context's bound frame buffer (its lower
    // left width x height), rows top-down, as a screenshot: opaque. The window
    // shows the colour channels only; the alpha that blending leaves in the
    // buffer is no part of the picture.
    static RgbaImage readFramebuffer(int width, int height);

    // The pixel at (x, y) counted from the top left, as 0xRRGGBBAA.
    uint32_t at(int x, int y) const;
    bool empty() const { return width <= 0 || height <= 0; }
};

}  // namespace platform::runtime
