#pragma once
#include <cstdint>
#include <vector>

namespace platform::io {

// A decoded image: rows from the top, 4 bytes per pixel (R, G, B, A), alpha
// not premultiplied.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

}  // namespace platform::io
