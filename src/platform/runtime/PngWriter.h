#pragma once
#include <string>

#include "platform/runtime/RgbaImage.h"

namespace platform::runtime {

// Writes an RGBA image as a PNG file (through libpng).
class PngWriter {
public:
    // False with `error` set (naming the file) when the file cannot be written.
    static bool write(const std::string& path, const RgbaImage& image, std::string* error = nullptr);
};

}  // namespace platform::runtime
