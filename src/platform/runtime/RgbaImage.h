#pragma once
#include <cstdint>
#include <vector>

namespace platform::runtime {

// Pixels read back from the frame buffer: RGBA, 8 bits a channel, rows top-down.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4

    // The pixel at (x, y) counted from the top left, as 0xRRGGBBAA.
    uint32_t at(int x, int y) const;
    bool empty() const { return width <= 0 || height <= 0; }
};

}  // namespace platform::runtime
