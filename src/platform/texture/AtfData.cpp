/*
 * Reads and writes the texture container. parse() walks the bytes once, checking the fixed header,
 * then the key-value block, then each mip level, and records where each level's pixels lie instead
 * of copying them, so the caller must keep the bytes as long as it uses the offsets. encode()
 * writes the same layout without key-value data, and encodeWithMipChain() builds the smaller
 * levels first and hands them to encode().
 */
#include "platform/texture/AtfData.h"

#include <algorithm>
#include <cstring>

namespace platform::texture {
namespace {

const uint8_t IDENTIFIER[12] = {0xAB, 0x4B, 0x54, 0x58, 0x20, 0x31, 0x31, 0xBB, 0x0D, 0x0A, 0x1A, 0x0A};
constexpr uint32_t ENDIANNESS = 0x04030201;
constexpr uint32_t GL_UNSIGNED_BYTE_ = 0x1401;
constexpr uint32_t GL_RGBA_ = 0x1908;
constexpr uint32_t GL_RGBA8_ = 0x8058;
constexpr size_t HEADER_SIZE = 12 + 13 * 4;

// Puts the value together byte by byte, so neither the host's byte order nor the alignment of `p`
// matters: bytes 01 02 03 04 give 0x04030201.
uint32_t readU32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
void writeU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
bool fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

}  // namespace

std::optional<AtfData> AtfData::parse(const uint8_t* data, size_t size, std::string* error) {
    // The header is 12 + 13 * 4 = 64 bytes; this check covers the identifier and all thirteen
    // fields read below.
    if (!data || size < HEADER_SIZE) {
        fail(error, "texture container too short for its header (" + std::to_string(size) + " bytes)");
        return std::nullopt;
    }
    if (std::memcmp(data, IDENTIFIER, 12) != 0) {
        fail(error, "not a texture container (bad identifier)");
        return std::nullopt;
    }
    uint32_t h[13];
    for (int i = 0; i < 13; ++i) h[i] = readU32(data + 12 + 4 * i);
    if (h[0] != ENDIANNESS) {
        fail(error, "texture container has an unsupported byte order");
        return std::nullopt;
    }
    if (h[1] != GL_UNSIGNED_BYTE_ || h[2] != 1 || h[3] != GL_RGBA_ || h[4] != GL_RGBA8_ || h[5] != GL_RGBA_) {
        fail(error, "texture container holds an unsupported format (only RGBA8)");
        return std::nullopt;
    }
    uint32_t width = h[6], height = h[7], depth = h[8], arrays = h[9], faces = h[10], mips = h[11], kv = h[12];
    // The upper limit also keeps level sizes small enough for the 32-bit size field: 16384 x 16384
    // x 4 is 2^30 bytes.
    if (width == 0 || height == 0 || width > 16384 || height > 16384) {
        fail(error, "texture container has a bad size " + std::to_string(width) + " x " + std::to_string(height));
        return std::nullopt;
    }
    if (depth != 0 || arrays != 0 || faces != 1) {
        fail(error, "texture container is not a single 2D texture");
        return std::nullopt;
    }
    // A count of 0 is read as one level, the base image.
    if (mips == 0) mips = 1;
    // 16384 is 2^14, so a full chain down to 1 has 15 levels. The limit also keeps the shifts by
    // `level` below 32 bits.
    if (mips > 15) {
        fail(error, "texture container has too many mip levels (" + std::to_string(mips) + ")");
        return std::nullopt;
    }
    size_t pos = HEADER_SIZE;
    // Compared by subtraction, since pos + kv could wrap where size_t has 32 bits.
    if (kv > size - pos) {
        fail(error, "texture container key-value data runs past the end");
        return std::nullopt;
    }
    pos += kv;
    AtfData out;
    out._width = int(width);
    out._height = int(height);
    for (uint32_t level = 0; level < mips; ++level) {
        // Each side halves on its own and stops at 1: 8 x 2 goes to 4 x 1, 2 x 1 and 1 x 1.
        int w = std::max(1, int(width >> level)), hgt = std::max(1, int(height >> level));
        // `pos` is never past `size` here, so the unsigned subtraction cannot wrap.
        if (size - pos < 4) {
            fail(error, "texture container ends before mip level " + std::to_string(level));
            return std::nullopt;
        }
        uint32_t imageSize = readU32(data + pos);
        pos += 4;
        size_t expected = size_t(w) * size_t(hgt) * 4;
        if (imageSize != expected) {
            fail(error, "texture container mip level " + std::to_string(level) + " holds " + std::to_string(imageSize) +
                            " bytes, expected " + std::to_string(expected));
            return std::nullopt;
        }
        if (size - pos < imageSize) {
            fail(error, "texture container mip level " + std::to_string(level) + " runs past the end of the data");
            return std::nullopt;
        }
        out._levels.push_back({w, hgt, pos, imageSize});
        pos += imageSize;
        // The outer modulo makes the padding 0 for a size that is already a multiple of 4, where
        // the inner part alone gives 4.
        pos += (4 - imageSize % 4) % 4;
        if (pos > size && level + 1 < mips) {
            fail(error, "texture container padding runs past the end");
            return std::nullopt;
        }
    }
    return out;
}

std::vector<uint8_t> AtfData::encode(const std::vector<BitmapData>& levels) {
    std::vector<uint8_t> out(IDENTIFIER, IDENTIFIER + 12);
    int w = levels.empty() ? 0 : levels[0].width(), h = levels.empty() ? 0 : levels[0].height();
    // The order must match the indices parse() reads, from h[0] (endianness) to h[12] (key-value
    // length, 0 here). An empty list gives the size 0 x 0, which parse() refuses.
    for (uint32_t v : {ENDIANNESS, GL_UNSIGNED_BYTE_, 1u, GL_RGBA_, GL_RGBA8_, GL_RGBA_, uint32_t(w), uint32_t(h), 0u,
                       0u, 1u, uint32_t(levels.size()), 0u})
        writeU32(out, v);
    for (const auto& level : levels) {
        writeU32(out, uint32_t(level.bytes().size()));
        out.insert(out.end(), level.bytes().begin(), level.bytes().end());
        while (out.size() % 4) out.push_back(0);
    }
    return out;
}

std::vector<uint8_t> AtfData::encodeWithMipChain(const BitmapData& image) {
    std::vector<BitmapData> levels{image};
    while (levels.back().width() > 1 || levels.back().height() > 1) levels.push_back(levels.back().halfSize());
    return encode(levels);
}

}  // namespace platform::texture
