#pragma once
// The compressed-texture container of the package (files named *.atf): the
// KTX 1.1 layout with uncompressed RGBA8 data and its full mip chain. See
// docs/texture-container.md.
#include "Image.h"

#include <string>

namespace assetgen {

// Writes the image and every mip level down to 1 x 1.
void writeKtx(const std::string& path, const Image& level0);

}  // namespace assetgen
