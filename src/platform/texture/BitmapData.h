#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/RgbaImage.h"

namespace platform::texture {

// Pixels in memory for textures: the platform's RGBA image (8 bits a channel,
// not premultiplied, rows top-down) with the pixel operations textures need.
class BitmapData {
public:
    BitmapData() = default;
    // Filled with a 32-bit ARGB colour.
    BitmapData(int width, int height, uint32_t argb = 0);
    explicit BitmapData(runtime::RgbaImage image) : _image(std::move(image)) {}

    // Decodes PNG bytes; nullopt with `error` naming `name` and the fault.
    static std::optional<BitmapData> decodePng(const std::vector<uint8_t>& bytes, const std::string& name,
                                               std::string* error = nullptr);
    static std::optional<BitmapData> loadPng(const std::string& path, std::string* error = nullptr);
    // False with `error` set (naming the file) when it cannot be written.
    bool savePng(const std::string& path, std::string* error = nullptr) const;

    int width() const { return _image.width; }
    int height() const { return _image.height; }
    bool empty() const { return _image.empty() || _image.pixels.empty(); }
    const uint8_t* pixels() const { return _image.pixels.data(); }
    uint8_t* pixels() { return _image.pixels.data(); }
    const std::vector<uint8_t>& bytes() const { return _image.pixels; }
    const runtime::RgbaImage& image() const { return _image; }

    // 32-bit ARGB; outside the image 0.
    uint32_t getPixel32(int x, int y) const;
    void setPixel32(int x, int y, uint32_t argb);
    // Copies `src` with its top left at (x, y), clipped to this image.
    void copyPixels(const BitmapData& src, int x, int y);
    // The pixels with colours multiplied by alpha.
    std::vector<uint8_t> premultiplied() const;
    // The next mip level: half the size (at least 1), each pixel the mean of its 2 x 2 block.
    BitmapData halfSize() const;
    void dispose();

private:
    runtime::RgbaImage _image;
};

}  // namespace platform::texture
