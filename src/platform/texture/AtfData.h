#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/texture/BitmapData.h"

namespace platform::texture {

// The compressed-texture container (files named *.atf): the KTX 1.1 layout with
// uncompressed RGBA8 levels (glType 0x1401, glTypeSize 1, glFormat 0x1908,
// glInternalFormat 0x8058, glBaseInternalFormat 0x1908), little-endian
// (endianness field 0x04030201), depth 0, 0 array elements, 1 face; after the
// key-value data, per mip level a 4-byte image size and the pixels, padded to 4.
class AtfData {
public:
    struct Level {
        int width = 0;
        int height = 0;
        size_t offset = 0;  // of the pixels in the data
        size_t size = 0;
    };

    // Reads the header and checks every size against the data length; nullopt
    // with `error` naming the fault otherwise.
    static std::optional<AtfData> parse(const uint8_t* data, size_t size, std::string* error = nullptr);
    static std::optional<AtfData> parse(const std::vector<uint8_t>& bytes, std::string* error = nullptr) {
        return parse(bytes.data(), bytes.size(), error);
    }
    // The container of the given levels (level 0 first, each half the last).
    static std::vector<uint8_t> encode(const std::vector<BitmapData>& levels);
    // The container of an image with its full mip chain down to 1 x 1.
    static std::vector<uint8_t> encodeWithMipChain(const BitmapData& image);

    int width() const { return _width; }
    int height() const { return _height; }
    // "rgba": the only format the container holds.
    const std::string& format() const { return _format; }
    int mipLevels() const { return int(_levels.size()); }
    const std::vector<Level>& levels() const { return _levels; }

private:
    int _width = 0;
    int _height = 0;
    std::string _format = "rgba";
    std::vector<Level> _levels;
};

}  // namespace platform::texture
