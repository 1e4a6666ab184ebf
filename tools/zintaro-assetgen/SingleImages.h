#pragma once
// Pictures shipped as single PNG files: the powerup-meter bars, their fill
// mask and sparkle guide, and the boot screen.
#include <string>

namespace assetgen {

void writePowerupImages(const std::string& dir, int scale);
void writeBootImages(const std::string& dir, int scale);

}  // namespace assetgen
