/*
 * Holds an image in memory and prepares it for upload as a texture. Pixels come from a fill
 * colour, a PNG or a copy from another image, and lie as R, G, B, A bytes, while colours pass
 * through the interface as ARGB numbers. premultiplied() and halfSize() leave the image alone and
 * return new data, so a caller can build a mip chain from the plain colours and premultiply each
 * level separately.
 */
#include "platform/texture/BitmapData.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/io/PngDecoder.h"
#include "platform/runtime/PngWriter.h"

namespace platform::texture {

// Negative sizes become 0 and give an image without pixels. The colour is split into the stored
// byte order: 0xFF112233 becomes 11 22 33 FF.
BitmapData::BitmapData(int width, int height, uint32_t argb) {
    _image.width = std::max(0, width);
    _image.height = std::max(0, height);
    auto& px = _image.pixels;
    px.resize(size_t(_image.width) * size_t(_image.height) * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = uint8_t(argb >> 16);
        px[i + 1] = uint8_t(argb >> 8);
        px[i + 2] = uint8_t(argb);
        px[i + 3] = uint8_t(argb >> 24);
    }
}

std::optional<BitmapData> BitmapData::decodePng(const std::vector<uint8_t>& bytes, const std::string& name,
                                                std::string* error) {
    std::string why;
    auto image = io::PngDecoder::decode(bytes, name, why);
    if (!image) {
        if (error) *error = why;
        return std::nullopt;
    }
    return BitmapData(std::move(*image));
}

std::optional<BitmapData> BitmapData::loadPng(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = path + ": cannot be read";
        return std::nullopt;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return decodePng(bytes, path, error);
}

bool BitmapData::savePng(const std::string& path, std::string* error) const {
    return runtime::PngWriter::write(path, _image, error);
}

uint32_t BitmapData::getPixel32(int x, int y) const {
    if (x < 0 || y < 0 || x >= width() || y >= height() || empty()) return 0;
    // The sides are widened to size_t before multiplying, so the index of a large image does not
    // overflow int.
    const uint8_t* p = &_image.pixels[(size_t(y) * size_t(width()) + size_t(x)) * 4];
    return (uint32_t(p[3]) << 24) | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
}

void BitmapData::setPixel32(int x, int y, uint32_t argb) {
    if (x < 0 || y < 0 || x >= width() || y >= height() || empty()) return;
    uint8_t* p = &_image.pixels[(size_t(y) * size_t(width()) + size_t(x)) * 4];
    p[0] = uint8_t(argb >> 16);
    p[1] = uint8_t(argb >> 8);
    p[2] = uint8_t(argb);
    p[3] = uint8_t(argb >> 24);
}

// Replaces the target pixels, alpha included, with no blending. Each row is clipped by itself: a
// source 3 wide at x = -1 on a target 4 wide gives x0 = 0 and x1 = 2, so two pixels are copied,
// starting at source column 1.
void BitmapData::copyPixels(const BitmapData& src, int x, int y) {
    for (int row = 0; row < src.height(); ++row) {
        int ty = y + row;
        if (ty < 0 || ty >= height()) continue;
        int x0 = std::max(0, x), x1 = std::min(width(), x + src.width());
        if (x1 <= x0) continue;
        std::memcpy(&_image.pixels[(size_t(ty) * size_t(width()) + size_t(x0)) * 4],
                    &src._image.pixels[(size_t(row) * size_t(src.width()) + size_t(x0 - x)) * 4],
                    size_t(x1 - x0) * 4);
    }
}

std::vector<uint8_t> BitmapData::premultiplied() const {
    std::vector<uint8_t> out(_image.pixels);
    for (size_t i = 0; i < out.size(); i += 4) {
        unsigned a = out[i + 3];
        // Adding 127 rounds to the nearest value: 100 at alpha 129 gives (12900 + 127) / 255 = 51,
        // where plain division gives 50.
        for (size_t c = 0; c < 3; ++c) out[i + c] = uint8_t((out[i + c] * a + 127) / 255);
    }
    return out;
}

BitmapData BitmapData::halfSize() const {
    BitmapData out(std::max(1, width() / 2), std::max(1, height() / 2));
    const auto& src = _image.pixels;
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x)
            for (size_t c = 0; c < 4; ++c) {
                unsigned sum = 0;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx) {
                        // Clamping matters when a side is 1: both samples then read the same row
                        // or column. With an odd side above 1 the last one is left out, as 5
                        // becomes 2 and only columns 0 to 3 are read.
                        int sx = std::min(width() - 1, x * 2 + dx), sy = std::min(height() - 1, y * 2 + dy);
                        sum += src[(size_t(sy) * size_t(width()) + size_t(sx)) * 4 + c];
                    }
                // Adding 2 rounds the mean: a sum of 3 gives 1, not 0.
                out._image.pixels[(size_t(y) * size_t(out.width()) + size_t(x)) * 4 + c] = uint8_t((sum + 2) / 4);
            }
    return out;
}

// Pointers taken from pixels() or bytes() before this call must not be used after it.
void BitmapData::dispose() { _image = runtime::RgbaImage{}; }

}  // namespace platform::texture
