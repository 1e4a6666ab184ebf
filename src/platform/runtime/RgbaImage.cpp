/*
 * Reads the GL frame buffer into a top-down opaque image and looks up single pixels in it. A size
 * with no area gives an image without pixels and makes no GL call.
 */
#include "platform/runtime/RgbaImage.h"

#include <epoxy/gl.h>

#include <cstring>
#include <stdexcept>
#include <string>

namespace platform::runtime {

RgbaImage RgbaImage::readFramebuffer(int width, int height) {
    RgbaImage image;
    image.width = width;
    image.height = height;
    if (image.empty()) return image;
    const size_t stride = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> bottomUp(stride * static_cast<size_t>(height));
    // Rows are packed with no padding, so the stride is exactly width * 4.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    image.pixels.resize(bottomUp.size());
    for (int y = 0; y < height; ++y) {
        uint8_t* row = image.pixels.data() + static_cast<size_t>(y) * stride;
        // GL returns the bottom row first: with height 3, output row 0 comes from source row 2.
        std::memcpy(row, bottomUp.data() + static_cast<size_t>(height - 1 - y) * stride, stride);
        for (size_t a = 3; a < stride; a += 4) row[a] = 0xFF;
    }
    return image;
}

uint32_t RgbaImage::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        throw std::out_of_range("pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") outside a " +
                                std::to_string(width) + "x" + std::to_string(height) + " image");
    }
    // In an image 4 wide, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
    const uint8_t* p = pixels.data() + (static_cast<size_t>(y) * width + x) * 4;
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

}  // namespace platform::runtime
