#pragma once
#include "platform/runtime/RgbaImage.h"

namespace platform::io {

// Decoded package images use the one image type of the platform layer: rows
// from the top, 4 bytes per pixel (R, G, B, A), alpha not premultiplied.
using RgbaImage = runtime::RgbaImage;

}  // namespace platform::io
