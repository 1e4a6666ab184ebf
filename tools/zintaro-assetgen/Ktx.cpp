/*
 * Builds a complete KTX file in memory, a fixed header followed by the pixels of a single
 * uncompressed level, and writes it in one go. The header fields have no names in the file, so the
 * order of the put32 calls is the format. Failure to open or write throws.
 */
#include "Ktx.h"

#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace assetgen {
namespace {

constexpr std::uint8_t IDENTIFIER[12] = {0xAB, 'K', 'T', 'X', ' ', '1', '1', 0xBB, '\r', '\n', 0x1A, '\n'};
constexpr std::uint32_t GL_UNSIGNED_BYTE = 0x1401;
constexpr std::uint32_t GL_RGBA = 0x1908;
constexpr std::uint32_t GL_RGBA8 = 0x8058;

// Emits the low byte first on any host: 0x1401 becomes 01 14 00 00.
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

}  // namespace

void writeKtx(const std::string& path, const Image& image) {
  std::vector<std::uint8_t> out(IDENTIFIER, IDENTIFIER + 12);
  put32(out, 0x04030201);  // endianness: written little-endian
  put32(out, GL_UNSIGNED_BYTE);
  put32(out, 1);  // glTypeSize
  put32(out, GL_RGBA);
  put32(out, GL_RGBA8);
  put32(out, GL_RGBA);  // glBaseInternalFormat
  put32(out, static_cast<std::uint32_t>(image.width));
  put32(out, static_cast<std::uint32_t>(image.height));
  put32(out, 0);  // pixelDepth
  put32(out, 0);  // numberOfArrayElements
  put32(out, 1);  // numberOfFaces
  put32(out, 1);  // numberOfMipmapLevels
  put32(out, 0);  // bytesOfKeyValueData
  // The level's byte count must come directly before its pixels; 256x128 gives 131072.
  put32(out, static_cast<std::uint32_t>(image.rgba.size()));
  out.insert(out.end(), image.rgba.begin(), image.rgba.end());  // RGBA8 rows are 4-aligned already
  std::ofstream f(path, std::ios::binary);
  if (!f) throw std::runtime_error("cannot write " + path);
  f.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  if (!f) throw std::runtime_error("write failed for " + path);
}

}  // namespace assetgen
