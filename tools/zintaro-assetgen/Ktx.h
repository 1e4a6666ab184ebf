#pragma once
// The compressed-texture container of the package (files named *.atf): the
// KTX 1.1 layout with uncompressed RGBA8 data. See docs/texture-container.md.
#include "Image.h"

#include <string>

namespace assetgen {

// Writes the image as the container's one level (no mip chain).
void writeKtx(const std::string& path, const Image& image);

}  // namespace assetgen
