/*
 * Decodes PNG data with libpng's simplified API: the header is read first, its size is checked,
 * and then the pixels are written in one call.
 */
#include "platform/io/PngDecoder.h"

#include <png.h>

namespace platform::io {

std::optional<RgbaImage> PngDecoder::decode(std::span<const std::uint8_t> bytes, const std::string& name,
                                            std::string& error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        error = "bad PNG '" + name + "': " + image.message;
        png_image_free(&image);
        return std::nullopt;
    }
    if (image.width == 0 || image.height == 0 || image.width > MAX_SIDE || image.height > MAX_SIDE) {
        error = "bad PNG '" + name + "': size " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                " is out of range";
        png_image_free(&image);
        return std::nullopt;
    }
    // Set after the header read, which fills in the file's own format; libpng converts to this
    // one, and the buffer size below depends on it.
    image.format = PNG_FORMAT_RGBA;
    RgbaImage out;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    // Four bytes per pixel: 100 x 50 needs 20000.
    out.pixels.resize(PNG_IMAGE_SIZE(image));
    // Row stride 0 means packed rows; success also frees libpng's state.
    if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) {
        error = "bad PNG '" + name + "': " + image.message;
        png_image_free(&image);
        return std::nullopt;
    }
    return out;
}

}  // namespace platform::io
