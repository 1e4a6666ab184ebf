#pragma once
#include <optional>
#include <span>
#include <string>

#include "platform/io/RgbaImage.h"

namespace platform::io {

class PngDecoder {
public:
    // Largest side accepted; larger claims are refused before any memory is taken.
    static constexpr int MAX_SIDE = 16384;

    // Decodes PNG bytes to RGBA8. On failure gives nothing and sets `error` to a
    // message naming `name` (the file) and the fault.
    static std::optional<RgbaImage> decode(std::span<const std::uint8_t> bytes, const std::string& name,
                                           std::string& error);
};

}  // namespace platform::io
